#include "FormAccessible.h"

#include <oleacc.h>

#include "Com.h"
#include "Control.h"
#include "Form.h"
#include "Painted.h"

namespace {

VARIANT ChildId(long id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

HRESULT WindowObject(HWND hwnd, REFIID riid, void** out) {
    return CreateStdAccessibleObject(hwnd, OBJID_WINDOW, riid, out);
}

HRESULT Answer(const std::wstring& text, BSTR* out) {
    if (text.empty()) return S_FALSE;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The client area's object. What the form paints itself it answers from the element; the form
// itself and its child windows it leaves to the system's own objects (CreateStdAccessibleObject),
// which tell a window's name, role, state and place as they do for any window. Child ids are
// 1 + the index of the part in the form's reading order.
//
// oleacc and oleaut32 are delay-loaded: none of the calls below takes a floating-point argument,
// and none of theirs is handed a VARIANT by value (that goes on the stack on i686 and by
// reference on x86-64, both of which the loading code keeps intact).
class FormAccessible final : public IAccessible {
public:
    explicit FormAccessible(Form& form) : form_(&form) {}
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;

    void Disconnect() { form_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IAccessible) return E_NOINTERFACE;
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (!left) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information; a reader calls the methods of IAccessible.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    STDMETHODIMP get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!form_) return RPC_E_DISCONNECTED;
        return WindowObject(form_->Handle(), IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = form_ ? static_cast<long>(form_->parts_.size()) : 0;
        return form_ ? S_OK : RPC_E_DISCONNECTED;
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        const Form::Part* part = nullptr;
        if (const HRESULT hr = Resolve(child, part); FAILED(hr)) return hr;
        if (!part) return E_INVALIDARG;
        // A painted element is a simple child: its parent answers for it.
        if (part->painted) return S_FALSE;
        return WindowObject(part->control->Handle(), IID_IDispatch, reinterpret_cast<void**>(object));
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accName, &Painted::Facts::name);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accValue, &Painted::Facts::value);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accDefaultAction, &Painted::Facts::action);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accDescription, nullptr);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accHelp, nullptr);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return Text(child, out, &IAccessible::get_accKeyboardShortcut, nullptr);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return form_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
        static constexpr long kRoles[] = {ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_LINK, ROLE_SYSTEM_GRAPHIC};
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, out, element, system);
        if (hr != S_OK) return hr == S_FALSE ? system->get_accRole(ChildId(CHILDID_SELF), out) : hr;
        *out = ChildId(kRoles[static_cast<int>(element->Accessible().kind)]);
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, out, element, system);
        if (hr != S_OK) return hr == S_FALSE ? system->get_accState(ChildId(CHILDID_SELF), out) : hr;
        long state = STATE_SYSTEM_READONLY;
        if (element->Focusable()) {
            state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED;
            if (form_->FocusedPainted() == element) state |= STATE_SYSTEM_FOCUSED;
        }
        *out = ChildId(state);
        return S_OK;
    }
    STDMETHODIMP get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        focus->vt = VT_EMPTY;
        if (!form_) return RPC_E_DISCONNECTED;
        for (std::size_t i = 0; i < form_->parts_.size(); ++i) {
            if (form_->HasFocus(form_->parts_[i])) return PartVariant(i, focus);
        }
        if (GetFocus() != form_->Handle()) return S_FALSE;
        *focus = ChildId(CHILDID_SELF);
        return S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        selection->vt = VT_EMPTY;
        return form_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        VARIANT unused;
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, &unused, element, system);
        if (hr != S_OK) return hr == S_FALSE ? system->accSelect(flags, ChildId(CHILDID_SELF)) : hr;
        if (flags != SELFLAG_TAKEFOCUS || !element->Focusable()) return E_INVALIDARG;
        form_->FocusPainted(*const_cast<Painted*>(element));
        return S_OK;
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        VARIANT unused;
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, &unused, element, system);
        if (hr != S_OK) return hr == S_FALSE ? system->accLocation(left, top, width, height, ChildId(CHILDID_SELF)) : hr;
        // In screen pixels at the window's DPI: the program is aware of each monitor's.
        RECT r = element->Rect();
        MapWindowPoints(form_->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        end->vt = VT_EMPTY;
        const Form::Part* part = nullptr;
        if (const HRESULT hr = Resolve(start, part); FAILED(hr)) return hr;
        const long count = static_cast<long>(form_->parts_.size());
        long to = 0;
        if (!part && direction == NAVDIR_FIRSTCHILD) to = 1;
        if (!part && direction == NAVDIR_LASTCHILD) to = count;
        if (part && direction == NAVDIR_NEXT) to = start.lVal + 1;
        if (part && direction == NAVDIR_PREVIOUS) to = start.lVal - 1;
        if (to < 1 || to > count) return S_FALSE;
        return PartVariant(static_cast<std::size_t>(to - 1), end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        hit->vt = VT_EMPTY;
        if (!form_) return RPC_E_DISCONNECTED;
        const HWND hwnd = form_->Handle();
        POINT at{x, y};
        RECT client;
        if (!ScreenToClient(hwnd, &at) || !GetClientRect(hwnd, &client) || !PtInRect(&client, at)) return S_FALSE;
        // A shown child window covers what the form draws.
        for (std::size_t i = 0; i < form_->parts_.size(); ++i) {
            const Form::Part& p = form_->parts_[i];
            if (!p.control || !p.control->Visible()) continue;
            const Bounds b = p.control->GetBounds();
            const RECT r{b.left, b.top, b.left + b.width, b.top + b.height};
            if (PtInRect(&r, at)) return PartVariant(i, hit);
        }
        if (const Painted* element = form_->PaintedAt(at)) return PartVariant(form_->PartIndex(*element), hit);
        *hit = ChildId(CHILDID_SELF);
        return S_OK;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        VARIANT unused;
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, &unused, element, system);
        if (hr != S_OK) return hr == S_FALSE ? system->accDoDefaultAction(ChildId(CHILDID_SELF)) : hr;
        if (!element->Focusable()) return DISP_E_MEMBERNOTFOUND;
        // Done once the reader's call has returned: opening the address may show a box, and the
        // reader would wait on it.
        PostMessageW(form_->Handle(), Form::kDefaultAction, static_cast<WPARAM>(child.lVal - 1), 0);
        return S_OK;
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED; }

private:
    ~FormAccessible() = default;

    // The part `child` names; null for the client area itself.
    HRESULT Resolve(const VARIANT& child, const Form::Part*& part) const {
        part = nullptr;
        if (!form_) return RPC_E_DISCONNECTED;
        const long count = static_cast<long>(form_->parts_.size());
        if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > count) return E_INVALIDARG;
        if (child.lVal != CHILDID_SELF) part = &form_->parts_[static_cast<std::size_t>(child.lVal - 1)];
        return S_OK;
    }

    // S_OK with the painted element that answers for `child`; S_FALSE with the system's object
    // that answers as CHILDID_SELF (of the client area for the form itself, of the window for a
    // child window); else the error. `out` is emptied first.
    HRESULT Find(const VARIANT& child, VARIANT* out, const Painted*& element, ComPtr<IAccessible>& system) const {
        if (!out) return E_POINTER;
        out->vt = VT_EMPTY;
        const Form::Part* part = nullptr;
        if (const HRESULT hr = Resolve(child, part); FAILED(hr)) return hr;
        if (part && part->painted) {
            element = part->painted;
            return S_OK;
        }
        const HRESULT hr = part ? WindowObject(part->control->Handle(), IID_IAccessible, system.Out())
                                : CreateStdAccessibleObject(form_->Handle(), OBJID_CLIENT, IID_IAccessible, system.Out());
        return FAILED(hr) ? hr : S_FALSE;
    }

    HRESULT Text(const VARIANT& child, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                 std::wstring Painted::Facts::*field) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        VARIANT unused;
        const Painted* element = nullptr;
        ComPtr<IAccessible> system;
        const HRESULT hr = Find(child, &unused, element, system);
        if (hr != S_OK) return hr == S_FALSE ? (system.Get()->*get)(ChildId(CHILDID_SELF), out) : hr;
        return field ? Answer(element->Accessible().*field, out) : S_FALSE;
    }

    // A painted element as its child id, a child window as the system's object of it.
    HRESULT PartVariant(std::size_t index, VARIANT* out) const {
        const Form::Part& part = form_->parts_[index];
        if (part.painted) {
            *out = ChildId(static_cast<long>(index + 1));
            return S_OK;
        }
        const HRESULT hr = WindowObject(part.control->Handle(), IID_IDispatch, reinterpret_cast<void**>(&out->pdispVal));
        if (SUCCEEDED(hr)) out->vt = VT_DISPATCH;
        return hr;
    }

    // Null once the window is gone.
    Form* form_;
    LONG refs_ = 1;
};

// Only a form that draws texts and links of its own needs an object of its own; a form of child
// windows alone is told as the system tells every window.
LRESULT Form::OnGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) == OBJID_CLIENT && DrawsLinks()) {
        if (const LRESULT answer = accessible_.Answer(*this, wParam)) return answer;
    }
    return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
}

LRESULT FormAccessibleHolder::Answer(Form& form, WPARAM wParam) {
    // S_FALSE (already started on this thread) is to be balanced as well.
    if (!comStarted_) comStarted_ = SUCCEEDED(CoInitialize(nullptr));
    // Out of memory for a few bytes here, the program could not go on either.
    if (!object_) object_ = new FormAccessible(form);
    const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, object_);
    return answer > 0 ? answer : 0;
}

void FormAccessibleHolder::Disconnect() {
    if (object_) {
        object_->Disconnect();
        // Lets go of the references that other processes' proxies hold through COM.
        CoDisconnectObject(object_, 0);
        object_->Release();
        object_ = nullptr;
    }
    if (comStarted_) CoUninitialize();
    comStarted_ = false;
}
