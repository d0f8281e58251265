/*
 * Turns layout data into live node trees and timelines. createNode() and createTimeline() both get
 * their data from fileData(), which reads a file on first use and then serves it from one shared
 * cache without a lock. buildNode() makes sure the sprite sheets are loaded, then build() walks
 * the data recursively: makeNode() creates each node with its kind's own settings, and build()
 * applies the common ones and attaches the children. The data stays unchanged, so one cached file
 * can give many trees.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressWidget.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Timeline.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

namespace {

// Keyed by the file name exactly as passed in. The values are shared pointers, so a caller holding
// one keeps its data when the entry goes away.
std::unordered_map<std::string, std::shared_ptr<const LayoutFileData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutFileData>> files;
    return files;
}

// Sets what depends on the kind; build() does the rest. Null means that creation failed or no case
// matched. The `owner` label is used only when resolving a sprite's picture.
Node* makeNode(const LayoutNodeData& d, const std::string& owner) {
    switch (d.kind) {
        case WidgetKind::Node:
        case WidgetKind::Layout:
            return Node::create();
        case WidgetKind::Sprite: {
            // A picture that gives no frame still yields a plain sprite, so the node's children
            // and transform are not lost with it.
            SpriteFrame* frame = WidgetPicture::resolve(d.picture, owner);
            return frame ? Sprite::createWithFrame(frame) : Sprite::create();
        }
        case WidgetKind::Panel: {
            Panel* panel = Panel::create();
            if (!panel)
                return nullptr;
            // The name goes in before the pictures, because Panel::setBackgroundPicture() passes
            // the current name along as its label and would otherwise pass "panel".
            panel->setName(d.name);
            panel->setBackgroundColor(d.backgroundColor);
            panel->setBackgroundPicture(d.backgroundPicture);
            panel->setClippingEnabled(d.clipping);
            return panel;
        }
        case WidgetKind::Image: {
            ImageView* image = ImageView::create();
            if (!image)
                return nullptr;
            image->setName(d.name);
            image->loadPicture(d.picture);
            return image;
        }
        case WidgetKind::Button: {
            Button* button = Button::create();
            if (!button)
                return nullptr;
            button->setName(d.name);
            button->loadPictures(d.picture, d.picturePressed, d.pictureDisabled);
            // With neither text nor font the title setters are skipped and the button keeps its
            // own defaults. A font alone is enough to enter, so a title filled in later has its
            // style.
            if (!d.text.empty() || !d.font.empty()) {
                button->setTitleText(d.text);
                button->setTitleFont(d.font);
                button->setTitleFontSize(d.fontSize);
                button->setTitleColor(d.titleColor);
            }
            button->setEnabled(d.enabled);
            button->setBright(d.bright);
            return button;
        }
        case WidgetKind::Text: {
            TextWidget* text = TextWidget::create(d.text, d.font, d.fontSize);
            if (text)
                text->setAlign(d.align);
            return text;
        }
        case WidgetKind::BitmapText:
            return BitmapTextWidget::create(d.text, d.font);
        case WidgetKind::CheckBox: {
            CheckBox* box = CheckBox::create(d.background, d.cross, d.backgroundSelected);
            if (!box)
                return nullptr;
            box->setSelected(d.selected);
            box->setEnabled(d.enabled);
            return box;
        }
        case WidgetKind::LoadingBar: {
            LoadingBar* bar = LoadingBar::create(d.picture, d.percent);
            if (bar)
                bar->setDirection(d.barDirection);
            return bar;
        }
        case WidgetKind::ScrollView: {
            // The view size is fixed here and not in build(), which skips setContentSize() for
            // this kind. Data without a size gives an empty view.
            ScrollView* view = ScrollView::create(d.size.value_or(Size{}));
            if (!view)
                return nullptr;
            view->setName(d.name);
            view->setDirection(d.scrollDirection);
            view->setBounceable(d.bounce);
            view->setClippingEnabled(d.clipping);
            view->setBackgroundColor(d.backgroundColor);
            view->setBackgroundPicture(d.backgroundPicture);
            // Falls back from the inner size to the view size, then to an empty size: a 300x200
            // view without an inner size gets a 300x200 container.
            view->setInnerContainerSize(d.innerSize.value_or(d.size.value_or(Size{})));
            return view;
        }
        case WidgetKind::Progress: {
            ProgressWidget* progress = ProgressWidget::create(d.picture, d.progressType);
            if (!progress)
                return nullptr;
            progress->setReverse(d.reverse);
            progress->setPercentage(d.percent);
            return progress;
        }
    }
    return nullptr;
}

// Recursion goes as deep as the data and has no limit of its own, so it relies on the bounds the
// data was read under. A node that cannot be made returns null and takes its whole subtree with
// it.
Node* build(const LayoutNodeData& d, const std::string& fileName) {
    Node* node = makeNode(d, fileName + ": " + (d.name.empty() ? std::string("(unnamed)") : d.name));
    if (!node)
        return nullptr;
    node->setName(d.name);
    node->setTag(d.tag);
    // A scroll view's size is its view size, set when it was made.
    if (d.size && d.kind != WidgetKind::ScrollView)
        node->setContentSize(*d.size);
    node->setAnchorPoint(d.anchor);
    node->setPosition(d.position);
    node->setScaleX(d.scale.x);
    node->setScaleY(d.scale.y);
    node->setRotation(d.rotation);
    node->setVisible(d.visible);
    node->setColor(d.color);
    // The cast does not clamp, so the data must already hold 0..255.
    node->setOpacity(static_cast<unsigned char>(d.opacity));
    node->setZOrder(d.z);
    if (auto* widget = dynamic_cast<Widget*>(node))
        widget->setTouchEnabled(d.touchEnabled);

    // Children of a scroll view belong in its inner container, so that they move with the content;
    // the settings above stay on the view itself.
    Node* parentOfChildren = node;
    if (auto* view = dynamic_cast<ScrollView*>(node))
        parentOfChildren = view->innerContainer();
    // The nested file's root becomes a child and keeps its own transform instead of replacing this
    // node. It is built under its own file name, so labels below it point to the right file, and
    // it is added before the node's own children.
    if (d.nestedRoot) {
        if (Node* nested = build(*d.nestedRoot, d.file))
            parentOfChildren->addChild(nested);
    }
    for (const LayoutNodeData& child : d.children) {
        // A child that fails is left out, and its siblings are still built.
        if (Node* c = build(child, fileName))
            parentOfChildren->addChild(c);
    }
    return node;
}

}  // namespace

// Only a successful read is stored. After a failure the next call reads the file again, so a file
// that appears later is picked up.
std::shared_ptr<const LayoutFileData> LayoutReader::fileData(const std::string& fileName) {
    auto& files = cache();
    auto it = files.find(fileName);
    if (it != files.end())
        return it->second;
    // The reader uses this same loader for the nested files.
    auto loader = [](const std::string& name) { return FileSystem::instance().readText(name); };
    auto data = LayoutFileReader::read(fileName, loader);
    if (!data)
        return nullptr;
    auto shared = std::make_shared<const LayoutFileData>(std::move(*data));
    files[fileName] = shared;
    return shared;
}

// Drops only the cache's own references; a timeline made earlier still owns its data.
void LayoutReader::clearCache() {
    cache().clear();
}

Node* LayoutReader::buildNode(const LayoutFileData& data) {
    auto& frames = SpriteFrameCache::instance();
    // Sheets must be in before build(), which resolves pictures as it creates nodes. Those already
    // loaded are not added again.
    for (const std::string& sheet : data.sheets) {
        if (!frames.hasSheet(sheet))
            frames.addSheet(sheet);
    }
    return build(data.root, data.fileName);
}

Node* LayoutReader::createNode(const std::string& fileName) {
    // The local shared pointer keeps the data alive for the whole build.
    auto data = fileData(fileName);
    if (!data) {
        ENGINE_LOG_WARN("layout", "%s: no layout built", fileName.c_str());
        return nullptr;
    }
    return buildNode(*data);
}

// The pointer handed to the timeline aims at the `timeline` member but shares ownership of the
// whole file data, so it stays valid after clearCache().
Timeline* LayoutReader::createTimeline(const std::string& fileName) {
    auto data = fileData(fileName);
    if (!data) {
        ENGINE_LOG_WARN("layout", "%s: no timeline", fileName.c_str());
        return nullptr;
    }
    // The timeline shares the file's data.
    return Timeline::create(std::shared_ptr<const TimelineData>(data, &data->timeline), fileName);
}

}  // namespace engine
