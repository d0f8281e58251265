#include "Classes/ResourceManifest.h"

#include <algorithm>
#include <iterator>

namespace {

using Kind = ResourceManifest::Kind;
using Entry = ResourceManifest::Entry;

// Drawn by tools/assetgen from res/art/.
const Entry kArt[] = {
    // Actor health bars: frame, front and back layers (hero and enemy).
    {"imgs/xuetiao_beijing.png", Kind::Picture},
    {"imgs/hero_xuetiao.png", Kind::Picture},
    {"imgs/hero_xuetiao_2.png", Kind::Picture},
    {"imgs/guaiwu_xuetiao.png", Kind::Picture},
    {"imgs/guaiwu_xuetiao_2.png", Kind::Picture},
    // Drops: the gold coin and the light streak over equipment icons.
    {"imgs/jinbi_2.png", Kind::Picture},
    {"Default/clipping.png", Kind::Picture},
    // Hit tints of the armatures.
    {"shader/gold.fsh", Kind::Shader},
    {"shader/herored.fsh", Kind::Shader},
    {"shader/reset.fsh", Kind::Shader},
    // Battle numbers and the screens' CJK font.
    {"font/hit.fnt", Kind::BitmapFont},
    {"font/hanzhen.TTF", Kind::Font},
    // The shared battle effects, and the sheet every actor loads for its shadow, quality sign and
    // projectiles.
    {"guge/kelm_effect_1.csb", Kind::Armature},
    {"guge/kelm_effect_10.plist", Kind::SpriteSheet},
    // The interface effects (upgrade bursts, rare-item shine, highlight).
    {"guge/kelm_ui.csb", Kind::Armature},
    // Embers over the hero choice.
    {"imgs/kaipian_lizi_2.plist", Kind::Particles},
};

// Written by tools/uigen and tools/soundgen from res/ui/ and res/sound-design/: the layout of every screen,
// the pictures the screens' code names, and every sound the code plays by a fixed name. The enemies' sounds
// ("sound/enemy_ID_attack.mp3", "..._beattack.mp3") are named by the enemy records.
const Entry kUi[] = {
    // Layouts.
    {"MainMapScene.csb", Kind::Layout},
    {"MainMenuScene.csb", Kind::Layout},
    {"LevelLayer.csb", Kind::Layout},
    {"LevelBossLayer.csb", Kind::Layout},
    {"ChooseCharacterLayer.csb", Kind::Layout},
    {"LoadingScene.csb", Kind::Layout},
    {"GameUILayer.csb", Kind::Layout},
    {"ComboLayer.csb", Kind::Layout},
    {"beattackLayer.csb", Kind::Layout},
    {"PauseLayer.csb", Kind::Layout},
    {"OverLayer.csb", Kind::Layout},
    {"WinLayer.csb", Kind::Layout},
    {"FinishBuyHeroLayer.csb", Kind::Layout},
    {"GoldTipsNode.csb", Kind::Layout},
    {"ConfirmLayer.csb", Kind::Layout},
    {"BuyHeroLayer.csb", Kind::Layout},
    {"EquipLayer.csb", Kind::Layout},
    {"EquipUpgradeLayer.csb", Kind::Layout},
    {"SkillUpgradeLayer.csb", Kind::Layout},
    {"LotteryLayer.csb", Kind::Layout},
    {"LotteryResultLayer.csb", Kind::Layout},
    {"DayRewardLayer.csb", Kind::Layout},
    {"ShopLayer.csb", Kind::Layout},
    {"SettingsLayer.csb", Kind::Layout},
    // Level maps, hero choice, equipment, upgrade and skill screens, lottery and victory.
    // The combo counter's star and digits ("*12").
    {"font/combo.fnt", Kind::BitmapFont},
    {"imgs/xiaoguan_1.png", Kind::Picture},
    {"imgs/xiaoguan_1_1.png", Kind::Picture},
    {"imgs/tb_xiaoguan_1.png", Kind::Picture},
    {"imgs/tb_xiaoguan_2.png", Kind::Picture},
    {"imgs/tb_xiaoguan_3.png", Kind::Picture},
    {"imgs/tb_xiaoguan_suo.png", Kind::Picture},
    {"imgs/suo_1.png", Kind::Picture},
    {"imgs/wupinkuang.png", Kind::Picture},
    {"imgs/wupinkuang_1.png", Kind::Picture},
    {"imgs/wupinkuang_2.png", Kind::Picture},
    {"imgs/zhuangbei_bj_1.png", Kind::Picture},
    {"imgs/zhuangbei_bj_2.png", Kind::Picture},
    {"imgs/zhuangbei_bj_3.png", Kind::Picture},
    {"imgs/zhuangbei_bj_4.png", Kind::Picture},
    {"imgs/zhuangbei_bj_5.png", Kind::Picture},
    {"imgs/zhuangbei_bj_6.png", Kind::Picture},
    {"imgs/k_xuanzhong.png", Kind::Picture},
    {"imgs/tb_qiehuan_1.png", Kind::Picture},
    {"imgs/tb_qiehuan_2.png", Kind::Picture},
    {"imgs/k_qianghualan.png", Kind::Picture},
    {"imgs/tb_qianghua.png", Kind::Picture},
    {"imgs/jinengkuang.png", Kind::Picture},
    // Screen touches and closing, the main map music, hero attacks, steps, cries, deaths and skills.
    {"sound/ui/touch.mp3", Kind::Sound},
    {"sound/ui/close.mp3", Kind::Sound},
    {"sound/ui/selectitem.mp3", Kind::Sound},
    {"sound/bg1.mp3", Kind::Sound},
    {"sound/h1/A1.mp3", Kind::Sound},
    {"sound/h1/A2.mp3", Kind::Sound},
    {"sound/h1/A3.mp3", Kind::Sound},
    {"sound/h1/A4.mp3", Kind::Sound},
    {"sound/h1/Die.mp3", Kind::Sound},
    {"sound/h1/Q.mp3", Kind::Sound},
    {"sound/h1/step1.mp3", Kind::Sound},
    {"sound/h1/step2.mp3", Kind::Sound},
    {"sound/h2/A1.mp3", Kind::Sound},
    {"sound/h2/A4.mp3", Kind::Sound},
    {"sound/h2/Die.mp3", Kind::Sound},
    {"sound/h2/Q.mp3", Kind::Sound},
    {"sound/h2/step1.mp3", Kind::Sound},
    {"sound/h2/step2.mp3", Kind::Sound},
    {"sound/h3/Die.mp3", Kind::Sound},
    {"sound/h3/Q.mp3", Kind::Sound},
    {"sound/h3/step1.mp3", Kind::Sound},
    {"sound/h3/step2.mp3", Kind::Sound},
    {"sound/heromanskill_1.mp3", Kind::Sound},
    {"sound/heromanskill_2.mp3", Kind::Sound},
    {"sound/heromanskill_3.mp3", Kind::Sound},
    {"sound/heromanskill_4.mp3", Kind::Sound},
    {"sound/heroassassinskill_1.mp3", Kind::Sound},
    {"sound/heroassassinskill_2.mp3", Kind::Sound},
    {"sound/heroassassinskill_3.mp3", Kind::Sound},
    {"sound/heroassassinskill_4.mp3", Kind::Sound},
    {"sound/herobowskill_1.mp3", Kind::Sound},
    {"sound/herobowskill_2.mp3", Kind::Sound},
    {"sound/herobowskill_3.mp3", Kind::Sound},
    {"sound/herobowskill_4.mp3", Kind::Sound},
    {"sound/heroknightskill_1.mp3", Kind::Sound},
    {"sound/heroknightskill_2.mp3", Kind::Sound},
    {"sound/heroknightskill_3.mp3", Kind::Sound},
    {"sound/heroknightskill_4.mp3", Kind::Sound},
};

}  // namespace

const std::vector<Entry>& ResourceManifest::entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> v;
        v.reserve(std::size(kArt) + std::size(kUi));
        v.insert(v.end(), std::begin(kArt), std::end(kArt));
        v.insert(v.end(), std::begin(kUi), std::end(kUi));
        return v;
    }();
    return all;
}

std::vector<Entry> ResourceManifest::entriesOfKind(Kind kind) {
    std::vector<Entry> v;
    for (const Entry& e : entries())
        if (e.kind == kind)
            v.push_back(e);
    return v;
}

bool ResourceManifest::contains(const std::string& path) {
    const auto& all = entries();
    return std::any_of(all.begin(), all.end(), [&](const Entry& e) { return path == e.path; });
}
