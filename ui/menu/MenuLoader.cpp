/*
 * Parses a menu document with pugixml into a tree of SkinMenu items, looks items up and changes
 * their state across that tree, and shows a menu through MenuTracker over an owner window. Build
 * and BuildFromPack return a null reference on any failure. TrackMenu raises the owner and lets
 * the callback adjust the built menu before the nested menu loop starts.
 */
#include "ui/menu/MenuLoader.h"

#include <pugixml.hpp>

#include <charconv>

#include "ui/host/UIWindowImp.h"
#include "ui/menu/MenuTracker.h"
#include "ui/resources/UIResLoader.h"

namespace vr {
namespace {

// from_chars stops at the first non-digit and leaves value 0 when nothing parses, so a missing or
// malformed id reads as 0; a leading '+' or whitespace is not accepted.
int32_t ParseId(const char* text) {
  int32_t value = 0;
  const std::string_view s(text);
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

void ReadItems(const pugi::xml_node& parent, SkinMenu& menu, int depth) {
  for (const pugi::xml_node& node : parent.children("menu")) {
    SkinMenuItem item;
    // An absent type reads as "item"; any type other than "sep" or "sub" keeps SkinMenuItem's
    // default type.
    const std::string type = node.attribute("type").as_string("item");
    if (type == "sep") {
      item.type = SkinMenuItem::Type::kSeparator;
    } else {
      item.id = ParseId(node.attribute("id").as_string());
      item.text = node.attribute("txt").as_string();
      item.image = node.attribute("img").as_string();
      if (type == "sub") {
        // A sub-menu whose children would reach kMaxDepth is dropped with its whole subtree. The
        // root's children are depth 0, so at most kMaxDepth levels are built.
        if (depth + 1 >= MenuLoader::kMaxDepth) continue;
        item.type = SkinMenuItem::Type::kSubMenu;
        item.sub.reset(new SkinMenu());
        ReadItems(node, *item.sub, depth + 1);
      }
    }
    menu.Items().push_back(std::move(item));
  }
}

}  // namespace

SkinMenuItem* SkinMenu::FindById(int32_t id) {
  for (SkinMenuItem& item : items_) {
    // Depth-first: a match in this menu wins over one in its own sub-menu, which is searched
    // before later siblings. Separators never match, even with id 0.
    if (item.type != SkinMenuItem::Type::kSeparator && item.id == id) return &item;
    if (item.sub) {
      if (SkinMenuItem* found = item.sub->FindById(id)) return found;
    }
  }
  return nullptr;
}

bool SkinMenu::SetItemState(int32_t id, uint32_t bit, bool on) {
  bool any = false;
  for (SkinMenuItem& item : items_) {
    if (item.type != SkinMenuItem::Type::kSeparator && item.id == id) {
      item.state = on ? (item.state | bit) : (item.state & ~bit);
      any = true;
    }
    // Every match in the tree changes, not only the first; the recursive call comes first in the
    // || so it is never skipped.
    if (item.sub) any = item.sub->SetItemState(id, bit, on) || any;
  }
  return any;
}

UIRefPtr<SkinMenu> MenuLoader::Build(std::string_view documentText) {
  pugi::xml_document doc;
  // Unparsable text and a root that is not `menu` both give null.
  if (!doc.load_buffer(documentText.data(), documentText.size())) return {};
  const pugi::xml_node root = doc.child("menu");
  if (!root) return {};
  UIRefPtr<SkinMenu> menu(new SkinMenu());
  ReadItems(root, *menu, 0);
  return menu;
}

UIRefPtr<SkinMenu> MenuLoader::BuildFromPack(const std::string& path) {
  UIResLoader* loader = GetResLoader();
  if (!loader) return {};
  const std::vector<uint8_t> bytes = loader->GetData(path);
  if (bytes.empty()) return {};
  return Build(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int MenuLoader::TrackSkinMenu(UIWindowImp* owner, int x, int y, const std::string& documentPath) {
  UIRefPtr<SkinMenu> menu = BuildFromPack(documentPath);
  if (!menu) return -1;
  return TrackMenu(owner, x, y, *menu);
}

int MenuLoader::TrackMenu(UIWindowImp* owner, int x, int y, SkinMenu& menu) {
  // Without an owner window the result is 0, the same as a cancelled menu.
  if (!owner || !owner->Native()) return 0;
  owner->BringToFront();
  if (callback_) callback_(menu);
  MenuTracker tracker(owner->System(), owner->Native()->Id());
  return tracker.Track(menu, WinPoint{x, y});
}

}  // namespace vr
