#include "Menu.h"

#include "Form.h"
#include "WinText.h"

// "R&D" becomes "R&&D", which a menu draws with one ampersand.
std::string MenuLiteral(const std::string& text) {
    std::string caption;
    for (char c : text) {
        caption += c;
        if (c == '&') caption += '&';
    }
    return caption;
}

Menu::~Menu() {
    // A menu attached to a window or to a parent menu is destroyed with it.
    if (!attached_) DestroyMenu(handle_);
}

void Menu::Add(Form& form, MenuItem& item, const std::string& caption) {
    item.parent_ = this;
    item.caption_ = caption;
    item.separator_ = caption == "-";
    item.id_ = form.AddMenuItem(item);
    items_.push_back(&item);
    Place(item);
}

Menu& Menu::AddSubmenu(Form& form, MenuItem& item, const std::string& caption) {
    // Made before Add, because the submenu's handle goes in only when the item is inserted;
    // Refresh leaves it out.
    item.submenu_ = std::make_unique<Menu>(CreatePopupMenu());
    Add(form, item, caption);
    return *item.submenu_;
}

// With A shown, B hidden and C shown, C gets position 1.
UINT Menu::PositionOf(const MenuItem& item) const {
    UINT position = 0;
    for (const MenuItem* other : items_) {
        if (other == &item) break;
        if (other->visible_) ++position;
    }
    return position;
}

void Menu::Place(MenuItem& item) {
    MENUITEMINFOW info{};
    std::wstring text;
    // `info` points into `text`, so `text` has to live until the menu call returns.
    item.Fill(info, text);
    InsertMenuItemW(handle_, PositionOf(item), TRUE, &info);
}

void Menu::Refresh(MenuItem& item) {
    if (!item.visible_) return;
    MENUITEMINFOW info{};
    std::wstring text;
    item.Fill(info, text);
    info.fMask &= ~static_cast<UINT>(MIIM_SUBMENU);
    SetMenuItemInfoW(handle_, item.id_, FALSE, &info);
}

void MenuItem::Fill(MENUITEMINFOW& info, std::wstring& text) const {
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | (separator_ ? 0 : MIIM_STRING) | (submenu_ ? MIIM_SUBMENU : 0);
    info.wID = id_;
    info.fType = separator_ ? MFT_SEPARATOR : MFT_STRING;
    info.fState = (checked_ ? MFS_CHECKED : MFS_UNCHECKED) | (enabled_ ? MFS_ENABLED : MFS_GRAYED);
    text = Wide(caption_);
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    if (submenu_) {
        info.hSubMenu = submenu_->Handle();
        submenu_->attached_ = true;
    }
}

void MenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (parent_) parent_->Refresh(*this);
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    if (parent_) parent_->Refresh(*this);
}

void MenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (parent_) parent_->Refresh(*this);
}

void MenuItem::SetVisible(bool visible) {
    // Without this, showing a visible item would insert it a second time.
    if (visible == visible_) return;
    visible_ = visible;
    if (!parent_) return;
    // RemoveMenu, unlike DeleteMenu, keeps a submenu's handle alive, so Place can attach it again.
    if (visible) parent_->Place(*this);
    else RemoveMenu(parent_->Handle(), id_, MF_BYCOMMAND);
}
