/*
 * Checks UIDocument trees: lookup by name, class and type, style rules and flow layout, and
 * pointer clicks and scrolling. Tests build elements under the root, run a frame so that styles
 * and layout are worked out, then read rectangles or send pointer input. Changes to classes or
 * styles show in the layout after a further frame, while scroll offsets are clamped at once.
 */
#include "UiTestKit.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"

namespace ui_test {

class Documents : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it provides the canvas, which is then switched off to
    // leave the document as the interface under test.
    UiTest::SetUp();
    canvas->gameObject()->SetActive(false);
    doc = SceneObject::Create("Doc")->AddComponent<UIDocument>();
    doc->referenceResolution = {1080, 1920};
  }
  UIDocument* doc = nullptr;
};

TEST_F(Documents, QueriesByNameClassAndType) {
  VisualElement* root = doc->rootVisualElement();
  auto* bar = root->Add<VisualElement>("bar");
  bar->AddToClassList("row");
  auto* title = bar->Add<Label>("Maps", "title");
  title->AddToClassList("big");
  auto* tabs = root->Add<ScrollView>("tabs");
  // Children added to a scroll view land in its content container, so the label's parent is that
  // container and not the view. Queries from the root still reach it.
  auto* tab = tabs->Add<Label>("Map 1", "tab");
  EXPECT_EQ(tab->parent(), tabs->contentContainer());
  EXPECT_EQ(root->Q("title"), title);
  EXPECT_EQ(root->Q<Label>({}, "big"), title);
  EXPECT_EQ(root->Q<ScrollView>(), tabs);
  EXPECT_EQ(root->Q("nothing"), nullptr);
  EXPECT_EQ(root->Query({}, "row").size(), 1u);
  EXPECT_EQ(root->Q<Label>("tab"), tab);

  title->EnableInClassList("big", false);
  EXPECT_FALSE(title->ClassListContains("big"));
  title->AddToClassList("big");
  // Adding a class twice keeps a single entry, so one removal is enough to clear it.
  title->AddToClassList("big");
  EXPECT_EQ(title->classes().size(), 1u);
  tab->RemoveFromHierarchy();
  EXPECT_EQ(root->Q("tab"), nullptr);
}

TEST_F(Documents, ClassRulesStyleAndLayoutFlowsInRowsAndColumns) {
  doc->styleSheet.push_back({"cell", Style{}});
  doc->styleSheet.back().second.width = 100;
  doc->styleSheet.back().second.height = 50;
  doc->styleSheet.back().second.margin = 5;
  VisualElement* root = doc->rootVisualElement();
  auto* row = root->Add<VisualElement>("row");
  row->style.flexDirection = FlexDirection::Row;
  row->style.height = 80;
  row->style.padding = 10;
  std::vector<VisualElement*> cells;
  for (int i = 0; i < 3; ++i) {
    // Appended rather than "x" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    cells.push_back(row->Add<VisualElement>(std::string("c").append(std::to_string(i))));
    cells.back()->AddToClassList("cell");
  }
  std::vector<std::pair<UiRect, UiRect>> moved;
  cells[1]->geometryChanged.Add([&](UiRect a, UiRect b) { moved.push_back({a, b}); });
  rt.Frames(1);
  EXPECT_EQ(row->layout(), (UiRect{0, 0, 1080, 80}));
  // Padding 10 plus margin 5 puts the first cell at 15. The next starts at 15 + 100 + 5 + 5 = 125,
  // since neighbouring margins add up and do not merge.
  EXPECT_EQ(cells[0]->layout(), (UiRect{15, 15, 100, 50}));
  EXPECT_EQ(cells[1]->layout(), (UiRect{125, 15, 100, 50}));
  // The first layout counts as a geometry change.
  ASSERT_EQ(moved.size(), 1u);

  // A class change restyles; the neighbour moves and says so once.
  doc->styleSheet.push_back({"wide", Style{}});
  doc->styleSheet.back().second.width = 300;
  cells[0]->AddToClassList("wide");
  // The wide rule overrides the width from cell, moving the neighbour to 15 + 300 + 5 + 5 = 325.
  // The second frame changes nothing and must not raise the event again.
  rt.Frames(2);
  EXPECT_EQ(cells[0]->layout().width, 300);
  EXPECT_EQ(cells[1]->layout().x, 325);
  EXPECT_EQ(moved.size(), 2u);
  // Hidden elements leave the flow; absolute ones sit where they are told.
  cells[0]->style.display = false;
  cells[2]->style.position = PositionMode::Absolute;
  cells[2]->style.left = 600;
  cells[2]->style.top = 5;
  rt.Frames(1);
  // With the first cell hidden, this one takes over its place at 10 + 5.
  EXPECT_EQ(cells[1]->layout().x, 15);
  // Left and top are used as given, without the row's padding or the cell's margin; the size still
  // comes from the class rule.
  EXPECT_EQ(cells[2]->layout(), (UiRect{600, 5, 100, 50}));
}

TEST_F(Documents, ClicksAndScrollOffsets) {
  Screen::Set(540, 960, 160);  // half the reference: a panel unit is half a pixel
  VisualElement* root = doc->rootVisualElement();
  auto* button = root->Add<Label>("Go", "go");
  button->style.width = 200;
  button->style.height = 100;
  int clicks = 0;
  button->clicked.Add([&] { ++clicks; });
  auto* strip = root->Add<ScrollView>("strip");
  strip->style.width = 400;
  strip->style.height = 100;
  for (int i = 0; i < 5; ++i) {
    // Appended rather than "x" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    auto* t = strip->Add<VisualElement>(std::string("t").append(std::to_string(i)));
    t->style.width = 200;
  }
  rt.Frames(1);
  EXPECT_FLOAT_EQ(doc->scale(), 0.5f);
  // The label's centre: panel (100, 50) is screen (50, 960 - 25).
  Vec2 at{50, 935};
  doc->HandlePointer({true, true, false, at, Vec2(0)});
  // The click counts on release, after a press at the same point.
  doc->HandlePointer({false, false, true, at, Vec2(0)});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui().events().IsPointerOverUI(at));
  // At half scale the button ends at x = 100 and the strip at x = 200, so x = 500 is clear of
  // both.
  EXPECT_FALSE(ui().events().IsPointerOverUI({500, 100}));

  // Five items of 200 make 1000 units of content in a 400 wide view, which leaves 600 to scroll.
  EXPECT_EQ(strip->horizontalScroller().highValue, 600);
  strip->SetScrollOffset({250, 0});
  rt.Frames(1);
  EXPECT_EQ(strip->scrollOffset().x, 250);
  // Scrolling shifts the items' own layout: the second one moves from 200 to -50.
  EXPECT_EQ(strip->contentContainer()->ElementAt(1)->layout().x, 200 - 250);
  // Out-of-range offsets are clamped to 0 and 600 as they are set, with no frame in between.
  strip->SetScrollOffset({5000, 0});
  EXPECT_EQ(strip->scrollOffset().x, 600);
  strip->SetScrollOffset({-10, 0});
  EXPECT_EQ(strip->scrollOffset().x, 0);
}

}  // namespace ui_test
