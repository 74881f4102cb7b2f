/*
 * Turns the control subtree under a root into an indented UTF-8 JSON array by a recursive
 * pre-order walk, with one object per control; a null root gives an empty array.
 */
#include "app/snapshot/ControlTree.h"

#include <json/json.h>

#include "ui/core/UIControl.h"

namespace vr {
namespace {

void Append(UIControl* c, Json::Value* out) {
  UIRect r;
  c->WindowRect(&r);
  Json::Value item(Json::objectValue);
  item["id"] = c->Id();
  item["class"] = c->ClassName();
  item["x"] = r.left;
  item["y"] = r.top;
  item["w"] = r.Width();
  item["h"] = r.Height();
  item["visible"] = !c->IsHidden();
  item["text"] = c->Text();
  // What a screen reader is told about the control.
  item["role"] = AccessRoleName(c->Role());
  item["name"] = c->AccessibleName();
  out->append(item);
  // Children are appended after their parent, so each control's descendants follow it directly in
  // the array.
  for (UIControl* child : c->Children()) Append(child, out);
}

}  // namespace

std::string ControlTreeJson(UIControl* root) {
  Json::Value all(Json::arrayValue);
  if (root) Append(root, &all);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = " ";
  writer["emitUTF8"] = true;
  return Json::writeString(writer, all) + "\n";
}

}  // namespace vr
