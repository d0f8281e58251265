#include <gtest/gtest.h>

#include "YvLib/YvScrollView.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Node.h"

namespace {

// A 400 x 100 window onto 1000 points of content, dragged from x = 200 in the view.
class YvScrollViewTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Node* content = engine::Node::create();
        content->setContentSize({1000, 100});
        view_ = YvScrollView::create({400, 100}, content);
        ASSERT_NE(view_, nullptr);
        view_->retain();
        view_->setDirection(engine::ScrollDirection::Horizontal);
    }
    void TearDown() override {
        view_->release();
        engine::ReleasePool::instance().drain();
    }
    [[nodiscard]] float offset() const { return view_->contentOffset().x; }

    YvScrollView* view_ = nullptr;
};

TEST_F(YvScrollViewTest, InsideTheLimitsEveryMovePasses) {
    view_->setContentOffset({-300, 0});
    ASSERT_TRUE(view_->touchBegan({200, 50}));
    view_->touchMoved({150, 50});
    EXPECT_FLOAT_EQ(offset(), -350.0f);
    view_->touchMoved({250, 50});
    EXPECT_FLOAT_EQ(offset(), -250.0f);
    EXPECT_EQ(view_->touchStartLocation(), (engine::Point{200, 50}));
    EXPECT_EQ(view_->touchCurrentLocation(), (engine::Point{250, 50}));
    view_->touchEnded({260, 50});
    EXPECT_EQ(view_->touchCurrentLocation(), (engine::Point{260, 50}));
}

TEST_F(YvScrollViewTest, PastTheStartOnlyAFingerLeftOfWhereItBeganMoves) {
    ASSERT_TRUE(view_->touchBegan({200, 50}));
    view_->touchMoved({240, 50});  // inside the limits when it starts: passes, and overdrags
    const float pulled = offset();
    ASSERT_GT(pulled, 0.0f);
    view_->touchMoved({300, 50});  // farther out: ignored
    EXPECT_FLOAT_EQ(offset(), pulled);
    view_->touchMoved({220, 50});  // back, but still right of the start: ignored
    EXPECT_FLOAT_EQ(offset(), pulled);
    view_->touchMoved({190, 50});  // left of the start: passes
    EXPECT_LT(offset(), pulled);
}

TEST_F(YvScrollViewTest, PastTheEndOnlyAFingerRightOfWhereItBeganMoves) {
    view_->setContentOffset({-600, 0});  // the end: minimum offset 400 - 1000
    ASSERT_TRUE(view_->touchBegan({200, 50}));
    view_->touchMoved({160, 50});
    const float pulled = offset();
    ASSERT_LT(pulled, -600.0f);
    view_->touchMoved({100, 50});
    EXPECT_FLOAT_EQ(offset(), pulled);
    view_->touchMoved({210, 50});
    EXPECT_GT(offset(), pulled);
}

}  // namespace
