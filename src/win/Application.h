#pragma once
#include <exception>
#include <string>
#include <vector>

#include "Win.h"

class AppException;
class Form;

// The process-wide application object: title, message loop, exception box, program path and
// arguments.
class Application {
public:
    static Application& Instance();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Initialize(HINSTANCE instance);
    HINSTANCE InstanceHandle() const { return instance_; }

    void SetTitle(const std::string& title) { title_ = title; }

    // The language of the program's texts, chosen once at start (Japanese until then).
    void SetLanguage(LANGID language) { language_ = language; }
    LANGID Language() const { return language_; }
    // Text `id` of the string tables in that language.
    std::string Text(UINT id) const;

    // The first form registered is the main window: closing it ends Run.
    void SetMainForm(Form& form) {
        if (!mainForm_) mainForm_ = &form;
    }
    void ForgetForm(const Form& form) {
        if (mainForm_ == &form) mainForm_ = nullptr;
    }
    Form* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until it has closed.
    void Run();
    // Dispatches what is waiting and returns; a quit request is left for the loop that owns it,
    // and false tells that one came.
    bool ProcessMessages();
    // Dispatches messages as they come until `milliseconds` have passed: a wait the window
    // answers during.
    void ProcessMessagesFor(unsigned milliseconds);
    // Dispatches one message; false for WM_QUIT.
    bool HandleMessage(MSG& msg);

    // Only the program's own exceptions carry a text for the user; any other shows an empty box.
    void ShowException(const AppException& e);
    // From a handler: shows the exception being handled.
    void ShowCurrentException();
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags);

    std::string ExeName() const;
    // The program's arguments, without the program itself, as Initialize found them.
    const std::vector<std::string>& Arguments() const { return arguments_; }

private:
    Application() = default;

    HINSTANCE instance_ = nullptr;
    std::string title_;
    LANGID language_ = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    Form* mainForm_ = nullptr;
    std::vector<std::string> arguments_;
};

inline Application& TheApp() { return Application::Instance(); }
