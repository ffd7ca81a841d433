#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Win.h"

class Form;
class Menu;

// A caption "&" marks the item's access key; a text the user typed (a slot's extension) goes
// through this first, so that its "&" shows as itself.
std::string MenuLiteral(const std::string& text);

// A menu item. Win32 menus have no hidden items, so a hidden item is taken out of its menu
// and put back at its place among the visible ones when shown again.
class MenuItem {
public:
    MenuItem() = default;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void SetCaption(const std::string& caption);
    void SetChecked(bool checked);
    bool Checked() const { return checked_; }  // For tests.
    // A disabled item is greyed and sends no command, from the menu or by its shortcut.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetVisible(bool visible);
    // For tests: whether the item is meant to be shown, its command id and the submenu it
    // opens, if any.
    bool Visible() const { return visible_; }
    UINT Id() const { return id_; }
    Menu* Submenu() const { return submenu_.get(); }

    std::function<void()> OnClick;

private:
    friend class Menu;
    void Fill(MENUITEMINFOW& info, std::wstring& text) const;

    Menu* parent_ = nullptr;
    std::unique_ptr<Menu> submenu_;
    UINT id_ = 0;
    std::string caption_;
    bool separator_ = false;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
};

class Menu {
public:
    explicit Menu(HMENU handle) : handle_(handle) {}
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    virtual ~Menu();

    HMENU Handle() const { return handle_; }
    // Appends an item; a caption of "-" makes a separator.
    void Add(Form& form, MenuItem& item, const std::string& caption);
    // Appends an item that opens a submenu.
    Menu& AddSubmenu(Form& form, MenuItem& item, const std::string& caption);

private:
    friend class MenuItem;
    friend class Form;
    void Place(MenuItem& item);
    void Refresh(MenuItem& item);
    UINT PositionOf(const MenuItem& item) const;

    HMENU handle_;
    bool attached_ = false;
    std::vector<MenuItem*> items_;  // in declared order, visible or not
};

// The menu bar of a form.
class MainMenu : public Menu {
public:
    MainMenu() : Menu(CreateMenu()) {}
};
