/*
 * Checks that layout documents held in a resource pack build into control trees, covering node
 * includes, unregistered elements, the order of creation with a hook, broken or self-including
 * input, how often deep controls are laid out, malformed attributes and the factory registry.
 * SetUp clears the shared log and registers the built-in factories plus "Item" and "Counted".
 * Install packs entries and points the process-wide loader at them. TearDown clears the creation
 * hook and the loader, because both live in global state that later tests would otherwise inherit.
 * Controls record into the globals gLog and gLayouts, which each test reads after building.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/resources/LayoutBuilder.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

// Shared event log filled by LoggingControl and Hook; SetUp clears it, and the order test compares
// its whole contents.
std::vector<std::string> gLog;

class LoggingControl : public UIControl {
 public:
  const char* ClassName() const override { return "LoggingControl"; }
  // Logs "create:" plus the id; the order test shows this runs for a child before its parent, and
  // after every hook call.
  intptr_t OnCreate(intptr_t) override {
    gLog.push_back("create:" + Id());
    return 0;
  }
};

UIControl* MakeLogging() { return new LoggingControl(); }

// Relayout calls made by CountingControl; the deep-document test resets it just before building.
int gLayouts = 0;

// Counts how often it is laid out.
class CountingControl : public UIControl {
 public:
  void Relayout() override {
    ++gLayouts;
    // The base layout must still run, since the test checks the leaf's resulting rect as well as
    // the count.
    UIControl::Relayout();
  }
};

UIControl* MakeCounting() { return new CountingControl(); }

// Creation hook: it sets tips before the document's attributes apply, so a document tips value
// replaces "from hook" and a control without one keeps it.
void Hook(UIControl* c) {
  gLog.push_back(std::string("hook:") + c->ClassName());
  c->SetAttribute("tips", "from hook");
}

class BuilderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    RegisterBuiltinFactories();
    // The registry is a singleton, so these names stay registered across tests; each SetUp
    // registers them again.
    FactoryRegistry::Instance().Register("Item", &MakeLogging);
    FactoryRegistry::Instance().Register("Counted", &MakeCounting);
  }
  void TearDown() override {
    // A hook left set would fire for every control built by later tests.
    FactoryRegistry::Instance().SetCreationHook(nullptr);
    SetResLoader(nullptr);
  }
  // loader_ owns the manager while SetResLoader holds only a raw pointer; TearDown unsets it
  // before the fixture destroys loader_.
  void Install(const std::vector<respack::Entry>& entries) {
    loader_ = std::make_unique<ResLoaderMgr>(respack::Write(entries));
    SetResLoader(loader_.get());
  }
  std::unique_ptr<ResLoaderMgr> loader_;
};

// Copies the characters as bytes, without a terminator.
std::vector<uint8_t> B(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The mixed-case path still finds the lower-case entry. The included root takes the node's id and
// pos, drops its own id "inner", keeps its own tips, and its children belong to the host.
TEST_F(BuilderFixture, NodeInclude_Build_IncludedRootTakesNodeId) {
  Install({{"xml\\main.xml",
            B(R"(<UIWnd width="300" height="200"><UIControl id="idrilipage" pos="0,0,300,200">)"
              R"(<node file="xml\pagerili.xml" id="page1" pos="parent"/></UIControl></UIWnd>)")},
           {"xml\\pagerili.xml",
            B(R"(<UIControl id="inner" tips="page"><UIControl id="cell"/></UIControl>)")}});
  auto host = UIHeadlessHost::Create(10, 10);
  UIControl* root = host->LoadDocument("XML\\Main.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(host->Width(), 300);  // the window takes the document's size
  EXPECT_EQ(host->Height(), 200);
  UIControl* page = host->FindById("page1");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Parent(), host->FindById("idrilipage"));
  EXPECT_EQ(host->FindById("inner"), nullptr);
  EXPECT_EQ(page->Tips(), "page");
  EXPECT_EQ(page->Rect(), (UIRect{0, 0, 300, 200}));
  ASSERT_NE(page->FindById("cell"), nullptr);
  EXPECT_EQ(page->FindById("cell")->Host(), host.get());
}

// "Fancy" has no factory, so it is dropped together with both of its children; "kept" is the
// root's only child.
TEST_F(BuilderFixture, UnregisteredElement_Build_SkippedWithSubtree) {
  Install({{"xml\\a.xml", B(R"(<UIWnd><Fancy id="f"><UIButton id="b"/><UIControl id="c"/></Fancy>)"
                            R"(<UIControl id="kept"/></UIWnd>)")}});
  UIRefPtr<UIControl> root(BuildFromDocument(UIBuilder{}, nullptr, "xml\\a.xml"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Children().size(), 1u);
  EXPECT_EQ(root->FindById("c"), nullptr);
  EXPECT_NE(root->FindById("kept"), nullptr);
}

// Hooks fire outer then inner as each control is made; OnCreate runs after the children exist, so
// "inner" is logged before "outer".
TEST_F(BuilderFixture, Order_Build_HookBeforeAttributesAndChildrenCreatedFirst) {
  FactoryRegistry::Instance().SetCreationHook(&Hook);
  Install({{"xml\\a.xml", B(R"(<Item id="outer" tips="doc"><Item id="inner"/></Item>)")}});
  UIRefPtr<UIControl> root(BuildFromDocument(UIBuilder{}, nullptr, "xml\\a.xml"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Tips(), "doc");  // document attributes override the hook
  EXPECT_EQ(root->FindById("inner")->Tips(), "from hook");
  EXPECT_EQ(gLog, (std::vector<std::string>{"hook:LoggingControl", "hook:LoggingControl",
                                            "create:inner", "create:outer"}));
}

// An unclosed tag, an empty file, plain text and a missing file each give null and add nothing to
// the host. A node whose file is missing is skipped, along with its own id and tips.
TEST_F(BuilderFixture, BrokenInputs_Build_NothingBuilt) {
  Install(
      {{"xml\\bad.xml", B("<UIWnd><UIControl></UIWnd>")},
       {"xml\\empty.xml", B("")},
       {"xml\\text.xml", B("just text")},
       {"xml\\missingnode.xml", B(R"(<UIWnd><node file="xml\none.xml" id="x" tips="t"/></UIWnd>)")},
       {"xml\\loop.xml", B(R"(<UIWnd><node file="xml\loop.xml"/></UIWnd>)")}});
  auto host = UIHeadlessHost::Create(50, 50);
  EXPECT_EQ(BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\bad.xml"), nullptr);
  EXPECT_EQ(BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\empty.xml"), nullptr);
  EXPECT_EQ(BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\text.xml"), nullptr);
  EXPECT_EQ(BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\nothing.xml"), nullptr);
  EXPECT_TRUE(host->Children().empty());
  UIControl* root = BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\missingnode.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->Children().empty());
  EXPECT_EQ(host->FindById("x"), nullptr);
  // A document that includes itself stops at a bounded depth.
  UIControl* loop = BuildFromDocument(UIBuilder{host.get()}, host.get(), "xml\\loop.xml");
  ASSERT_NE(loop, nullptr);
  int depth = 0;
  // Follows the first child down to a leaf, counting the levels.
  for (UIControl* c = loop; !c->Children().empty(); c = c->Children().front()) ++depth;
  EXPECT_LT(depth, 20);
}

// Counts c and all of its descendants.
size_t CountTree(const UIControl* c) {
  size_t n = 1;
  for (const UIControl* child : c->Children()) n += CountTree(child);
  return n;
}

// Each level includes the document three times. More than 1000 controls needs at least six levels
// below the root, because five give only 1+3+9+27+81+243 = 364.
TEST_F(BuilderFixture, DocumentIncludingItselfThrice_Build_StaysBounded) {
  Install({{"xml\\fan.xml",
            B(R"(<UIWnd layout="horz"><node file="xml\fan.xml"/><node file="xml\fan.xml"/>)"
              R"(<node file="xml\fan.xml"/></UIWnd>)")}});
  UIRefPtr<UIControl> root(BuildFromDocument(UIBuilder{}, nullptr, "xml\\fan.xml"));
  ASSERT_TRUE(root);
  EXPECT_LE(CountTree(root.get()), static_cast<size_t>(kMaxElements));
  EXPECT_GT(CountTree(root.get()), 1000u);  // 3^k grows until a limit stops it
}

// A control deep in a document is laid out once, after the whole tree is
// built, and in its place: laying out each control as soon as it was built
// redid its subtree for every ancestor (a document's depth times its size).
TEST_F(BuilderFixture, DeepDocument_Build_EachControlLaidOutOnceInPlace) {
  constexpr int kDepth = 40;
  std::string text = R"(<UIWnd width="200" height="300" layout="vert" padding="5,0,0,0">)";
  for (int i = 0; i < kDepth; ++i) text += R"(<UIControl height="100" layout="vert">)";
  text += R"(<Counted id="leaf" height="10" layout="vert"/>)";
  for (int i = 0; i < kDepth; ++i) text += "</UIControl>";
  text += "</UIWnd>";
  gLayouts = 0;
  UIRefPtr<UIControl> root(BuildFromText(UIBuilder{}, nullptr, text));
  ASSERT_TRUE(root);
  EXPECT_EQ(gLayouts, 2);  // once for its height attribute, once in the tree
  UIControl* leaf = root->FindById("leaf");
  ASSERT_TRUE(leaf);
  // The window is 200 wide with a left padding of 5, leaving 195. Each vert level passes that full
  // width down, so the leaf sits at 0,0 in its parent and at 5,0 in the window.
  EXPECT_EQ(leaf->Rect(), UIRect::FromXYWH(0, 0, 195, 10));
  UIRect inWindow;
  leaf->WindowRect(&inWindow);
  EXPECT_EQ(inWindow, UIRect::FromXYWH(5, 0, 195, 10));
}

// Uses the built-in pack instead of Install; TearDown still unsets the loader.
TEST_F(BuilderFixture, GalleryDocument_BuildFromEmbeddedPack_PaintsSamples) {
  loader_ = std::make_unique<ResLoaderMgr>(EmbeddedPack());
  SetResLoader(loader_.get());
  auto host = UIHeadlessHost::Create(10, 10);
  ASSERT_NE(host->LoadDocument("xml\\gallery.xml"), nullptr);
  EXPECT_GE(host->Width(), 600);
  host->RenderAll();
  // The first sample of the first row is a solid #2f7cf6 fill.
  EXPECT_EQ(host->PixelAt(40, 90), 0xFF2F7CF6u);
}

// Each malformed value falls back on its own. Padding "x,,3" reads as 0, 0 and 3, with the missing
// fourth part 0. An unknown layout name gives none, and a bad colour still leaves a background
// object.
TEST_F(BuilderFixture, WrongAttributeForms_Build_Defaults) {
  Install(
      {{"xml\\a.xml",
        B(R"(<UIWnd pos="1,2" width="wide" back="clr:clr=#zzqq" layout="nope" padding="x,,3"/>)")}});
  UIRefPtr<UIControl> root(BuildFromDocument(UIBuilder{}, nullptr, "xml\\a.xml"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Rect(), (UIRect{0, 0, 0, 0}));
  EXPECT_EQ(root->Layout(), nullptr);
  EXPECT_EQ(root->Padding(), (UIRect{0, 0, 3, 0}));
  EXPECT_NE(root->Back(), nullptr);
}

// A plain test with no fixture, so it registers the built-ins itself. The "UIWnd" factory returns
// an object whose ClassName is "UIControl", and an unknown name gives null.
TEST(Factory, Registry_Register_ReplacesAndCreates) {
  RegisterBuiltinFactories();
  FactoryRegistry& r = FactoryRegistry::Instance();
  EXPECT_TRUE(r.Has("UIWnd"));
  EXPECT_TRUE(r.Has("UIControl"));
  UIRefPtr<UIControl> c(r.Create("UIWnd"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->RefCount(), 1);
  EXPECT_STREQ(c->ClassName(), "UIControl");
  EXPECT_EQ(r.Create("NoSuchClass"), nullptr);
}

}  // namespace
}  // namespace vr
