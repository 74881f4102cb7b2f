/*
 * Builds ATK objects for controls only when a reader asks, and answers each query by looking the
 * control up again by serial in ControlRegistry. AccessibleFor picks a GObject subtype from the
 * control's shape (root window, edit, button-like role) and caches one object per serial. The
 * shared callbacks walk ExposedChildren and ExposedParent, so table cells hang directly under
 * their table. The application object lists the windows recorded by NoteWindowShown that are still
 * registered and visible. Actions and edits go back to the controls as messages, and
 * DropVanishedAccessibles and ReleaseAllAccessibles give up the cache's references.
 */
#include "ui/access/ControlAccessible.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/NativeWindow.h"
#include "platform/VirtualKeys.h"
#include "ui/controls/UICheckBox.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIControl.h"
#include "ui/core/UIMessages.h"
#include "ui/edit/EditMessages.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

// --- The GObject types -----------------------------------------------------------

struct VrAccessible {
  // Must stay the first member so a pointer to this struct can be cast to AtkObject and GObject
  // and back.
  AtkObject parent;
  // Registry serial of the control; 0 until AccessibleFor sets it, and each callback resolves the
  // control through it instead of holding a pointer.
  int serial;
  // Freed and replaced on every GetName call, and freed again in Finalize.
  gchar* name;  // the last name handed out; ATK callers do not free it
};
struct VrAccessibleClass {
  AtkObjectClass parent_class;
};

// Carries no state of its own; its children come from LiveWindows on every call.
struct VrApplication {
  AtkObject parent;
};
struct VrApplicationClass {
  AtkObjectClass parent_class;
};

namespace {

// Windows announced as shown, by serial, in order; the application's children.
std::vector<int>& ShownWindows() {
  // A function-local static is built on first use, so the list exists before any caller touches
  // it.
  static std::vector<int> windows;
  return windows;
}

// Maps each serial to its object; every entry holds the one reference g_object_new gave, which
// only DropVanishedAccessibles or ReleaseAllAccessibles gives back.
std::map<int, AtkObject*>& Cache() {
  static std::map<int, AtkObject*> cache;
  return cache;
}

UIControl* ControlOf(AtkObject* object);

// Checks the control's own flags only; ancestors are not looked at here.
bool ShownSelf(const UIControl* c) { return c->IsVisibleSelf() && !c->IsHidden(); }

// Depth first, so cells come out in child order; a hidden child hides its whole subtree, and a
// found cell's own children are not searched.
void ShownCells(UIControl* c, std::vector<UIControl*>* out) {
  for (UIControl* child : c->Children()) {
    if (!ShownSelf(child)) continue;
    if (child->Role() == AccessRole::kTableCell) {
      out->push_back(child);
    } else {
      ShownCells(child, out);
    }
  }
}

// The children a reader sees: the shown ones; a table's are its shown cells
// (its header and layout parts are not read), and a day cell is read whole.
std::vector<UIControl*> ExposedChildren(UIControl* c) {
  std::vector<UIControl*> out;
  // A null (gone) control and a cell both answer with no children, so the parts inside a cell stay
  // hidden.
  if (!c || c->Role() == AccessRole::kTableCell) return out;
  if (c->Role() == AccessRole::kTable) {
    ShownCells(c, &out);
    return out;
  }
  for (UIControl* child : c->Children()) {
    if (ShownSelf(child)) out.push_back(child);
  }
  return out;
}

// The parent a reader sees: a cell's is its table.
UIControl* ExposedParent(UIControl* c) {
  // A cell with no table above it falls back to its real parent.
  if (c->Role() == AccessRole::kTableCell) {
    for (UIControl* p = c->Parent(); p; p = p->Parent()) {
      if (p->Role() == AccessRole::kTable) return p;
    }
  }
  return c->Parent();
}

// Climbs to the root; null when that root is not a UIHostWnd.
UIHostWnd* WindowOf(UIControl* c) {
  UIControl* root = c;
  while (root && root->Parent()) root = root->Parent();
  return dynamic_cast<UIHostWnd*>(root);
}

// Keeps ShownWindows' order but skips serials no longer registered and windows not visible now, so
// the application's child indexes shift when a window hides; the stored list itself is not pruned
// here.
std::vector<UIHostWnd*> LiveWindows() {
  std::vector<UIHostWnd*> out;
  for (int serial : ShownWindows()) {
    auto* w = dynamic_cast<UIHostWnd*>(ControlRegistry::Instance().Find(serial));
    if (w && w->Native() && w->Native()->IsVisible()) out.push_back(w);
  }
  return out;
}

// The table a day cell belongs to, and whether the cell is its current one.
bool IsActiveChild(UIControl* c) {
  // Any ancestor naming c as its active child counts, not only the nearest table.
  for (UIControl* p = c->Parent(); p; p = p->Parent()) {
    if (p->AccessibleActiveChild() == c) return true;
  }
  return false;
}

// Keyboard focus is asked of the native window that holds the control.
bool HasKeyboard(UIControl* c) {
  UIHostWnd* w = WindowOf(c);
  return w && w->Native() && w->Native()->HasKeyboardFocus();
}

// Focus is reported on one object only: when the host's focused control has an active child, that
// child is focused and not the container. Example: the grid holds focus with cell X active, so the
// grid answers false and X answers true.
bool IsFocused(UIControl* c) {
  if (!HasKeyboard(c) || !c->Host()) return false;
  const int focus = c->Host()->GetFocusId();
  if (focus == c->Serial()) return c->AccessibleActiveChild() == nullptr;
  UIControl* focused = ControlRegistry::Instance().Find(focus);
  return focused && focused->AccessibleActiveChild() == c;
}

// Any role the switch does not list falls through to ATK_ROLE_UNKNOWN.
AtkRole AtkRoleOf(AccessRole role) {
  switch (role) {
    case AccessRole::kPanel:
      return ATK_ROLE_PANEL;
    case AccessRole::kFrame:
      return ATK_ROLE_FRAME;
    case AccessRole::kDialog:
      return ATK_ROLE_DIALOG;
    case AccessRole::kAlert:
      return ATK_ROLE_ALERT;
    case AccessRole::kPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessRole::kToggleButton:
      return ATK_ROLE_TOGGLE_BUTTON;
    case AccessRole::kCheckBox:
      return ATK_ROLE_CHECK_BOX;
    case AccessRole::kRadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case AccessRole::kText:
      return ATK_ROLE_ENTRY;
    case AccessRole::kPasswordText:
      return ATK_ROLE_PASSWORD_TEXT;
    case AccessRole::kLabel:
      return ATK_ROLE_LABEL;
    case AccessRole::kImage:
      return ATK_ROLE_IMAGE;
    case AccessRole::kList:
      return ATK_ROLE_LIST;
    case AccessRole::kListItem:
      return ATK_ROLE_LIST_ITEM;
    case AccessRole::kMenu:
      return ATK_ROLE_MENU;
    case AccessRole::kMenuItem:
      return ATK_ROLE_MENU_ITEM;
    case AccessRole::kTable:
      return ATK_ROLE_TABLE;
    case AccessRole::kTableCell:
      return ATK_ROLE_TABLE_CELL;
    case AccessRole::kComboBox:
      return ATK_ROLE_COMBO_BOX;
    case AccessRole::kSlider:
      return ATK_ROLE_SLIDER;
    case AccessRole::kScrollBar:
      return ATK_ROLE_SCROLL_BAR;
    case AccessRole::kProgressBar:
      return ATK_ROLE_PROGRESS_BAR;
    case AccessRole::kToolTip:
      return ATK_ROLE_TOOL_TIP;
    case AccessRole::kPageTab:
      return ATK_ROLE_PAGE_TAB;
  }
  return ATK_ROLE_UNKNOWN;
}

}  // namespace

// --- VrAccessible: every control ---------------------------------------------------

static void vr_accessible_component_init(AtkComponentIface* iface);
// Defines vr_accessible_get_type and vr_accessible_parent_class and adds the component interface;
// every control's object type derives from this one.
G_DEFINE_TYPE_WITH_CODE(VrAccessible, vr_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, vr_accessible_component_init))

namespace {

// Null once the control is unregistered, which each callback turns into an empty or defunct
// answer.
UIControl* ControlOf(AtkObject* object) {
  auto* self = reinterpret_cast<VrAccessible*>(object);
  return ControlRegistry::Instance().Find(self->serial);
}

// The returned string stays owned by the object until the next call or Finalize; a gone control
// gives an empty name.
const gchar* GetName(AtkObject* object) {
  auto* self = reinterpret_cast<VrAccessible*>(object);
  UIControl* c = ControlOf(object);
  g_free(self->name);
  self->name = g_strdup(c ? c->AccessibleName().c_str() : "");
  return self->name;
}

// A root control, having no parent, hangs under the application object.
AtkObject* GetParent(AtkObject* object) {
  UIControl* c = ControlOf(object);
  if (!c) return nullptr;
  if (UIControl* parent = ExposedParent(c)) return AccessibleFor(parent);
  return AccessibleApplication();
}

// ExposedChildren takes null, so a gone control reports 0 children.
gint GetChildCount(AtkObject* object) {
  return static_cast<gint>(ExposedChildren(ControlOf(object)).size());
}

// The list is rebuilt on each call; the caller gets a new reference, as ref_child requires, while
// the cache keeps its own.
AtkObject* RefChild(AtkObject* object, gint index) {
  const std::vector<UIControl*> children = ExposedChildren(ControlOf(object));
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  AtkObject* child = AccessibleFor(children[index]);
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Roots are counted among LiveWindows, matching AppRefChild; others among their exposed parent's
// exposed children. A control not listed there, such as a hidden one, gives -1.
gint GetIndexInParent(AtkObject* object) {
  UIControl* c = ControlOf(object);
  if (!c) return -1;
  if (!c->Parent()) {
    const std::vector<UIHostWnd*> windows = LiveWindows();
    const auto it = std::find(windows.begin(), windows.end(), c);
    return it == windows.end() ? -1 : static_cast<gint>(it - windows.begin());
  }
  const std::vector<UIControl*> siblings = ExposedChildren(ExposedParent(c));
  const auto it = std::find(siblings.begin(), siblings.end(), c);
  return it == siblings.end() ? -1 : static_cast<gint>(it - siblings.begin());
}

// ATK_ROLE_INVALID for a control that is gone.
AtkRole GetRole(AtkObject* object) {
  UIControl* c = ControlOf(object);
  return c ? AtkRoleOf(c->Role()) : ATK_ROLE_INVALID;
}

// Starts from ATK's base set and adds each state from the live control.
AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = ATK_OBJECT_CLASS(vr_accessible_parent_class)->ref_state_set(object);
  UIControl* c = ControlOf(object);
  // A gone control reports only defunct.
  if (!c) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  if (!c->IsDisabled()) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  // Visible only when the control and every ancestor pass ShownSelf.
  bool shown = true;
  for (UIControl* p = c; p; p = p->Parent()) shown = shown && ShownSelf(p);
  UIHostWnd* window = WindowOf(c);
  if (shown) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  // Showing also needs the window's native window to be visible now.
  if (shown && window && window->Native() && window->Native()->IsVisible())
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
  // Only roots can be active, and only while their window has the keyboard.
  if (!c->Parent() && HasKeyboard(c)) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  const AccessRole role = c->Role();
  // Cells take focus as their table's active child, so they count as focusable even when the cell
  // itself is not.
  if (c->IsFocusable() || role == AccessRole::kTableCell)
    atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  if (IsFocused(c)) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  // A cell is selectable, and selected when some ancestor names it as its active child.
  if (role == AccessRole::kTableCell) {
    atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
    if (IsActiveChild(c)) atk_state_set_add_state(set, ATK_STATE_SELECTED);
  }
  if (role == AccessRole::kPageTab && c->IsSelected())
    atk_state_set_add_state(set, ATK_STATE_SELECTED);
  if (auto* box = dynamic_cast<UICheckBox*>(c)) {
    atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
    if (box->IsChecked()) atk_state_set_add_state(set, ATK_STATE_CHECKED);
  }
  // Editable unless read-only; multi or single line from the edit's style bits.
  if (auto* edit = dynamic_cast<UIEditCtrl*>(c)) {
    if (!(edit->Style() & es::kReadOnly)) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
    atk_state_set_add_state(
        set, (edit->Style() & es::kMultiline) ? ATK_STATE_MULTI_LINE : ATK_STATE_SINGLE_LINE);
  }
  // Default only for the button the window names as its default.
  if (window && window->DefaultButton() == c) atk_state_set_add_state(set, ATK_STATE_DEFAULT);
  // Pages, lists and the grid change their children without telling; asked
  // afresh, never cached by the bridge or the reader.
  if (role != AccessRole::kTableCell && !c->Children().empty())
    atk_state_set_add_state(set, ATK_STATE_MANAGES_DESCENDANTS);
  return set;
}

// Frees the last handed-out name before chaining up to the parent class.
void Finalize(GObject* object) {
  auto* self = reinterpret_cast<VrAccessible*>(object);
  g_free(self->name);
  G_OBJECT_CLASS(vr_accessible_parent_class)->finalize(object);
}

// All four outputs are zeroed first so a gone control reports an empty box; screen coordinates
// move the top-left through the host, and with no host the window coordinates are returned as they
// are.
void Extents(AtkComponent* component, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
  *x = *y = *w = *h = 0;
  UIControl* c = ControlOf(ATK_OBJECT(component));
  if (!c) return;
  UIRect r;
  c->WindowRect(&r);
  UIPoint origin{r.left, r.top};
  if (coords == ATK_XY_SCREEN && c->Host()) origin = c->Host()->ClientToScreen(origin);
  *x = origin.x;
  *y = origin.y;
  *w = r.Width();
  *h = r.Height();
}

// TRUE means focus was requested, not that it was taken.
gboolean GrabFocus(AtkComponent* component) {
  UIControl* c = ControlOf(ATK_OBJECT(component));
  if (!c || !c->IsFocusable()) return FALSE;
  c->RequestFocus();
  return TRUE;
}

}  // namespace

// Installs the shared callbacks; the button, text and window subtypes inherit them unchanged.
static void vr_accessible_class_init(VrAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_parent = GetParent;
  atk->get_n_children = GetChildCount;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->get_role = GetRole;
  atk->ref_state_set = RefStateSet;
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

static void vr_accessible_init(VrAccessible* self) {
  self->serial = 0;
  self->name = nullptr;
}

// Extents and focus are the only component methods filled in.
static void vr_accessible_component_init(AtkComponentIface* iface) {
  iface->get_extents = Extents;
  iface->grab_focus = GrabFocus;
}

// --- Buttons and boxes: the action interface ---------------------------------------------

struct VrButtonAccessible {
  VrAccessible parent;
};
struct VrButtonAccessibleClass {
  VrAccessibleClass parent_class;
};

static void vr_button_accessible_action_init(AtkActionIface* iface);
// Subtype for button-like roles, adding the action interface on top of VrAccessible.
G_DEFINE_TYPE_WITH_CODE(VrButtonAccessible, vr_button_accessible, vr_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, vr_button_accessible_action_init))

namespace {

// One action at index 0, named "click".
gint ActionCount(AtkAction*) { return 1; }

const gchar* ActionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }

// Pressed from the loop, not from inside the bus call: a button that opens
// a dialog runs a nested loop, and the caller waits for the call's answer.
gboolean PressLater(gpointer data) {
  // The serial travels in the pointer, so a control freed before the idle runs is simply not
  // found.
  const int serial = GPOINTER_TO_INT(data);
  if (UIControl* c = ControlRegistry::Instance().Find(serial)) {
    // Keeps the control alive through its own key handling.
    UIRefHold<UIControl> hold(c);
    // UIButton's HandleMessage turns Space into OnClick.
    c->SendMsg(uimsg::kKeyDown, vk::kSpace, 0);
  }
  // Runs once.
  return G_SOURCE_REMOVE;
}

// Answers TRUE as soon as the press is queued, before it happens; any index other than 0, or a
// gone control, gives FALSE.
gboolean DoAction(AtkAction* action, gint index) {
  auto* self = reinterpret_cast<VrAccessible*>(action);
  if (index != 0 || !ControlRegistry::Instance().Find(self->serial)) return FALSE;
  g_idle_add(PressLater, GINT_TO_POINTER(self->serial));
  return TRUE;
}

}  // namespace

static void vr_button_accessible_class_init(VrButtonAccessibleClass*) {}
static void vr_button_accessible_init(VrButtonAccessible*) {}
static void vr_button_accessible_action_init(AtkActionIface* iface) {
  iface->get_n_actions = ActionCount;
  iface->get_name = ActionName;
  iface->do_action = DoAction;
}

// --- Edits: the text interfaces ------------------------------------------------------------

struct VrTextAccessible {
  VrAccessible parent;
};
struct VrTextAccessibleClass {
  VrAccessibleClass parent_class;
};

static void vr_text_accessible_text_init(AtkTextIface* iface);
static void vr_text_accessible_editable_init(AtkEditableTextIface* iface);
// Subtype for edits, adding the read and edit text interfaces.
G_DEFINE_TYPE_WITH_CODE(VrTextAccessible, vr_text_accessible, vr_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vr_text_accessible_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT,
                                                  vr_text_accessible_editable_init))

namespace {

// Null when the control is gone or is not an edit.
UIEditCtrl* EditOf(gpointer object) {
  return dynamic_cast<UIEditCtrl*>(ControlOf(ATK_OBJECT(object)));
}

// What a reader may read: a password edit gives as many bullets as it holds.
std::string ReadableText(UIEditCtrl* edit) {
  const std::string text = edit->EditText();
  if (!(edit->Style() & es::kPassword)) return text;
  std::string bullets;
  // One bullet per UTF-8 character keeps offsets equal to the real text's. Example: a 5-character
  // password gives 5 bullets, 15 bytes.
  for (glong i = 0, n = g_utf8_strlen(text.c_str(), -1); i < n; ++i) bullets += "\u25CF";
  return bullets;
}

// Offsets are in characters. An end below 0 or past the length means the end, and start is clamped
// to [0, end]. Example: length 4, start 2, end -1 gives characters 2 and 3.
gchar* GetText(AtkText* text, gint start, gint end) {
  UIEditCtrl* edit = EditOf(text);
  if (!edit) return g_strdup("");
  const std::string all = ReadableText(edit);
  const glong length = g_utf8_strlen(all.c_str(), -1);
  if (end < 0 || end > length) end = static_cast<gint>(length);
  start = std::clamp<gint>(start, 0, end);
  return g_utf8_substring(all.c_str(), start, end);
}

// Counts the real text; a password's bullets have the same count.
gint CharacterCount(AtkText* text) {
  UIEditCtrl* edit = EditOf(text);
  return edit ? static_cast<gint>(g_utf8_strlen(edit->EditText().c_str(), -1)) : 0;
}

// 0 when the control is not an edit.
gint CaretOffset(AtkText* text) {
  UIEditCtrl* edit = EditOf(text);
  return edit ? static_cast<gint>(edit->Engine().Caret()) : 0;
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  UIEditCtrl* edit = EditOf(text);
  if (!edit) return FALSE;
  // Both ends at offset, so the selection collapses to a caret there.
  edit->SendMsg(editmsg::kSetSel, static_cast<uintptr_t>(offset), offset);
  return TRUE;
}

void SetTextContents(AtkEditableText* text, const gchar* contents) {
  UIEditCtrl* edit = EditOf(text);
  if (!edit || !contents) return;
  // Selects everything from 0 to -1, then replaces it, so the new text goes through the edit's own
  // replace path.
  edit->SendMsg(editmsg::kSetSel, 0, -1);
  edit->SendMsg(editmsg::kReplaceSel, 1, reinterpret_cast<intptr_t>(contents));
}

// Typed in as the user would, at `position` (characters), which moves on
// past the inserted text; the edit's limit and filters apply.
void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
  UIEditCtrl* edit = EditOf(text);
  if (!edit || !string || !position) return;
  const std::string piece = length < 0 ? std::string(string) : std::string(string, length);
  // The position is clamped into the current text.
  const gint at = std::clamp<gint>(*position, 0, CharacterCount(ATK_TEXT(text)));
  edit->SendMsg(editmsg::kSetSel, static_cast<uintptr_t>(at), at);
  // Counting before and after moves position by the characters actually inserted, which can be
  // fewer when the limit or filters drop some. Example: inserting "abc" at 3 with room for 2
  // leaves position at 5.
  const gint before = CharacterCount(ATK_TEXT(text));
  edit->SendMsg(editmsg::kReplaceSel, 1, reinterpret_cast<intptr_t>(piece.c_str()));
  *position = at + (CharacterCount(ATK_TEXT(text)) - before);
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
  UIEditCtrl* edit = EditOf(text);
  // An empty or reversed range does nothing.
  if (!edit || end <= start) return;
  edit->SendMsg(editmsg::kSetSel, static_cast<uintptr_t>(start), end);
  edit->SendMsg(editmsg::kReplaceSel, 1, reinterpret_cast<intptr_t>(""));
}

}  // namespace

static void vr_text_accessible_class_init(VrTextAccessibleClass*) {}
static void vr_text_accessible_init(VrTextAccessible*) {}
static void vr_text_accessible_text_init(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_count = CharacterCount;
  iface->get_caret_offset = CaretOffset;
  iface->set_caret_offset = SetCaretOffset;
}
static void vr_text_accessible_editable_init(AtkEditableTextIface* iface) {
  iface->set_text_contents = SetTextContents;
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
}

// --- Windows: the window interface (its signals announce them) -------------------------------

struct VrWindowAccessible {
  VrAccessible parent;
};
struct VrWindowAccessibleClass {
  VrAccessibleClass parent_class;
};

// Filling no methods still marks these objects as windows through the implemented interface.
static void vr_window_accessible_window_init(AtkWindowIface*) {}
G_DEFINE_TYPE_WITH_CODE(VrWindowAccessible, vr_window_accessible, vr_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, vr_window_accessible_window_init))
static void vr_window_accessible_class_init(VrWindowAccessibleClass*) {}
static void vr_window_accessible_init(VrWindowAccessible*) {}

// --- The application --------------------------------------------------------------------------

G_DEFINE_TYPE(VrApplication, vr_application, ATK_TYPE_OBJECT)

namespace {

gint AppChildCount(AtkObject*) { return static_cast<gint>(LiveWindows().size()); }

// The caller gets a new reference; the cache keeps its own.
AtkObject* AppRefChild(AtkObject*, gint index) {
  const std::vector<UIHostWnd*> windows = LiveWindows();
  if (index < 0 || index >= static_cast<gint>(windows.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(AccessibleFor(windows[index])));
}

// A static string, so nothing is freed.
const gchar* AppName(AtkObject*) { return "Vesko日历"; }

// Windows come and go: the list is asked afresh.
AtkStateSet* AppStates(AtkObject* object) {
  AtkStateSet* set = ATK_OBJECT_CLASS(vr_application_parent_class)->ref_state_set(object);
  atk_state_set_add_state(set, ATK_STATE_MANAGES_DESCENDANTS);
  return set;
}

}  // namespace

static void vr_application_class_init(VrApplicationClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = AppChildCount;
  atk->ref_child = AppRefChild;
  atk->get_name = AppName;
  atk->ref_state_set = AppStates;
}
// The role is set on the object, since the class does not override get_role.
static void vr_application_init(VrApplication* self) {
  ATK_OBJECT(self)->role = ATK_ROLE_APPLICATION;
}

// --- Lookup --------------------------------------------------------------------------------

AtkObject* AccessibleFor(UIControl* control) {
  // Objects are cached by serial and the type is chosen only at creation, so a control whose role
  // changes later keeps its first type.
  if (!control) return nullptr;
  auto& cache = Cache();
  const auto it = cache.find(control->Serial());
  if (it != cache.end()) return it->second;
  GType type = vr_accessible_get_type();
  // Roots get the window type whatever their class, edits the text type, button-like roles the
  // action type, and all others the base type.
  if (!control->Parent()) {
    type = vr_window_accessible_get_type();
  } else if (dynamic_cast<UIEditCtrl*>(control)) {
    type = vr_text_accessible_get_type();
  } else {
    const AccessRole role = control->Role();
    if (role == AccessRole::kPushButton || role == AccessRole::kCheckBox ||
        role == AccessRole::kRadioButton || role == AccessRole::kPageTab ||
        role == AccessRole::kToggleButton)
      type = vr_button_accessible_get_type();
  }
  auto* object = static_cast<AtkObject*>(g_object_new(type, nullptr));
  // The object keeps only the serial; the control is looked up again on every call.
  reinterpret_cast<VrAccessible*>(object)->serial = control->Serial();
  atk_object_initialize(object, nullptr);
  // The cache keeps the creation reference; callers get none.
  cache[control->Serial()] = object;
  return object;
}

AtkObject* AccessibleApplication() {
  // Made once, on first call, and kept for the life of the process; ReleaseAllAccessibles does not
  // touch it.
  static AtkObject* app = [] {
    auto* object = static_cast<AtkObject*>(g_object_new(vr_application_get_type(), nullptr));
    atk_object_initialize(object, nullptr);
    return object;
  }();
  return app;
}

void DropVanishedAccessibles() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (ControlRegistry::Instance().Find(it->first)) {
      ++it;
      continue;
    }
    // Readers holding the object are told it died before the cache drops its reference; erase
    // hands back the next iterator, so the loop stays valid.
    atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(it->second);
    it = cache.erase(it);
  }
}

void ReleaseAllAccessibles() {
  for (auto& [serial, object] : Cache()) g_object_unref(object);
  Cache().clear();
  // Forgets the shown windows too, so a restarted bridge starts with an empty application.
  ShownWindows().clear();
}

void NoteWindowShown(UIControl* root) {
  auto& windows = ShownWindows();
  // Prunes unregistered serials first, then appends root only once; a window shown again keeps its
  // old place.
  std::erase_if(windows, [](int serial) { return !ControlRegistry::Instance().Find(serial); });
  if (std::find(windows.begin(), windows.end(), root->Serial()) == windows.end())
    windows.push_back(root->Serial());
}

}  // namespace vr
