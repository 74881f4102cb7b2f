#include "ui/resources/LayoutBuilder.h"

#include <pugixml.hpp>

#include <cstring>

#include "ui/core/FactoryRegistry.h"
#include "ui/core/LayoutPass.h"
#include "ui/core/UIControl.h"
#include "ui/core/UIMessages.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

namespace {

// One top-level build: the builder plus what bounds it, and the layout done
// once the whole tree is built. (Laying out each control as soon as it was
// built redid its subtree for every ancestor: a deep document took time of
// its depth times its size.)
struct BuildState {
  explicit BuildState(const UIBuilder& b) : builder(b) {}
  UIBuilder builder;
  int depth = 0;  // nesting of `node` includes in progress
  int elementsLeft = kMaxElements;
  LayoutPass layout;  // the controls with a layout, and every document's root
};

UIControl* ElementIn(BuildState& state, UIControl* parent, const pugi::xml_node& element,
                     bool documentRoot = false);

UIControl* Finished(BuildState& state, UIControl* root) {
  state.layout.Run();
  return root;
}

UIControl* TextIn(BuildState& state, UIControl* parent, const std::string& utf8) {
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return nullptr;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) return nullptr;
  return ElementIn(state, parent, root, true);
}

UIControl* DocumentIn(BuildState& state, UIControl* parent, const std::string& path) {
  UIResLoader* loader = GetResLoader();
  if (!loader || state.depth >= kMaxIncludeDepth) return nullptr;
  const std::vector<uint8_t> bytes = loader->GetData(path);
  if (bytes.empty()) return nullptr;
  ++state.depth;
  UIControl* root = TextIn(state, parent, std::string(bytes.begin(), bytes.end()));
  --state.depth;
  return root;
}

UIControl* ElementIn(BuildState& state, UIControl* parent, const pugi::xml_node& element,
                     bool documentRoot) {
  if (state.elementsLeft <= 0) return nullptr;
  --state.elementsLeft;
  const bool isNode = std::strcmp(element.name(), "node") == 0;
  UIControl* c = nullptr;
  if (isNode) {
    c = DocumentIn(state, parent, element.attribute("file").value());
  } else {
    FactoryRegistry& registry = FactoryRegistry::Instance();
    c = registry.Create(element.name());
    if (!c) return nullptr;
    if (CreationHook hook = registry.Hook()) hook(c);
    c->SetHost(state.builder.host);
    if (parent) parent->AddChild(c);
  }
  if (!c) return nullptr;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    c->SetAttribute(a.name(), a.value());
  }
  // Listed before its children, so that it is laid out before them. An
  // included document's root was listed by its own document.
  if (!isNode && (documentRoot || c->Layout())) state.layout.Add(c);
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) ElementIn(state, c, child);
  }
  if (!isNode) c->SendMsg(uimsg::kCreate, 0, 0);
  return c;
}

}  // namespace

UIControl* BuildFromText(const UIBuilder& builder, UIControl* parent, const std::string& utf8) {
  BuildState state{builder};
  return Finished(state, TextIn(state, parent, utf8));
}

UIControl* BuildFromDocument(const UIBuilder& builder, UIControl* parent, const std::string& path) {
  BuildState state{builder};
  return Finished(state, DocumentIn(state, parent, path));
}

UIControl* BuildElement(const UIBuilder& builder, UIControl* parent,
                        const pugi::xml_node& element) {
  BuildState state{builder};
  return Finished(state, ElementIn(state, parent, element));
}

}  // namespace vr
