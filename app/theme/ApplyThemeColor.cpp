#include "app/theme/ApplyThemeColor.h"

#include <string>
#include <vector>

#include "app/theme/Theme.h"
#include "platform/NativeWindow.h"
#include "ui/core/UIControl.h"

namespace vr {

namespace {

// Every occurrence, scanning on after each replacement.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Sets `name` again with the picture folder swapped, if the control has it.
void SwapFolder(UIControl* control, const std::string& name, bool white) {
  const auto& attributes = control->Attributes();
  const auto it = attributes.find(name);
  if (it == attributes.end()) return;
  const std::string swapped = white ? ReplaceAll(it->second, "\\black\\", "\\white\\")
                                    : ReplaceAll(it->second, "\\white\\", "\\black\\");
  control->SetAttribute(name, swapped);
}

}  // namespace

void ApplyThemeColor(UIControl* control, bool white) {
  if (!control) return;
  if (!control->GetAttribute("theme").empty()) {
    SwapFolder(control, "btn", white);
    control->SetAttribute("clr", white ? kThemeTextWhite : kThemeTextDark);
    SwapFolder(control, "back", white);
  }
  // Setting an attribute may rebuild a control's children: walk a held copy.
  const std::vector<UIControl*> children = control->Children();
  for (UIControl* child : children) child->AddRef();
  for (UIControl* child : children) ApplyThemeColor(child, white);
  for (UIControl* child : children) child->Release();
}

void ApplySchemeBackdrop(NativeWindow* window, bool white) {
  if (window) window->SetOpaqueBackdrop(SchemeBackdrop(white));
}

}  // namespace vr
