/*
 * Keeps the sign-in calendar and pays the daily reward. The calendar is read from disk on
 * construction and then held in memory, where both the "collected today" test and the cycle day
 * are worked out from its date keys. putDayReward ties the parts together: it checks that today is
 * still open and the day matches, finds the record, marks and saves today through setReceive, and
 * only then lets applyRewards interpret the reward text and credit gold, diamonds and equipment.
 */
#include "Classes/GameBLL/DayRewardBLL.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "Classes/GameBLL/DayRewardModelBLL.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "Classes/YvFile.h"
#include "YvLib/YvDateHelper.h"
#include "YvLib/YvStringHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"

namespace {

constexpr const char* kTag = "DayRewardBLL";
constexpr const char* kKeyPrefix = "receive-";

DayRewardBLL* instance = nullptr;

// Accepts the text "1" that setReceive writes as well as a numeric 1, in case the parsed file
// yields a number.
bool isOne(const engine::Value& value) {
    if (value.isString())
        return value.asString() == "1";
    return value.isNumber() && value.asDouble() == 1.0;
}

// A whole number in int range, the whole text (spaces round it allowed); false otherwise.
bool readWholeNumber(std::string text, int& out) {
    YvFile::trim(text);
    if (text.empty())
        return false;
    // strtol sets errno only on failure and does not reset it, so an old error would otherwise
    // reject a good number. " 800 " gives 800, while "12x" and "1.5" fail because parsing stops
    // before the end of the text. On failure `out` is left untouched.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// message + " " + part + unit, appended in place.
void appendPart(std::string& message, const std::string& part, const char* unit) {
    message.push_back(' ');
    message.append(part);
    message.append(unit);
}

std::string receiveKey(const std::string& date) {
    std::string key = kKeyPrefix;
    key.append(date);
    return key;
}

}  // namespace

DayRewardBLL::DayRewardBLL() {
    loadLocalData();
}

DayRewardBLL::~DayRewardBLL() {
    // An object that outlived destroyInstance through another reference must not clear the pointer
    // to a newer instance.
    if (instance == this)
        instance = nullptr;
}

DayRewardBLL* DayRewardBLL::getInstance() {
    if (!instance)
        instance = new DayRewardBLL();
    return instance;
}

void DayRewardBLL::destroyInstance() {
    if (DayRewardBLL* old = instance) {
        // Cleared before the release, so a getInstance call made during the teardown does not
        // return the object being given up.
        instance = nullptr;
        old->release();
    }
}

void DayRewardBLL::loadLocalData() {
    calendar_.clear();
    const std::string path = YvFile::getLocalWritePath(kFileName);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;  // first launch: an empty calendar
    std::stringstream text;
    text << in.rdbuf();
    const engine::Value root = engine::DictionaryFile::parse(text.str(), path);
    if (root.isMap()) {
        calendar_ = root.asMap();
        return;
    }
    // Unreadable: start empty, but keep the old file beside the new one rather than overwrite it.
    const std::string keep = path + ".unreadable";
    ENGINE_LOG_WARN(kTag, "%s is not a dictionary file; starting an empty calendar (old file kept as %s)",
                    path.c_str(), keep.c_str());
    // The text goes to a separate file because the next saveLocalData replaces the original. A
    // later unreadable calendar overwrites this copy.
    std::ofstream(keep, std::ios::binary) << text.str();
}

bool DayRewardBLL::saveLocalData() const {
    const std::string path = YvFile::getLocalWritePath(kFileName);
    if (engine::DictionaryFile::writeMap(calendar_, path))
        return true;
    ENGINE_LOG_ERROR(kTag, "cannot write %s", path.c_str());
    return false;
}

// An empty date, meaning the date helper had none to give, counts as not collected.
bool DayRewardBLL::isCollected(const std::string& paddedDate, bool needOne) const {
    if (paddedDate.empty())
        return false;
    const auto check = [&](const std::string& date) {
        const auto found = calendar_.find(receiveKey(date));
        return found != calendar_.end() && (!needOne || isOne(found->second));
    };
    if (check(paddedDate))
        return true;
    // Older keys carry no zero padding, so 20150307 is also looked up as 201537. Dates such as
    // 20150111 and 20151101 both shorten to 2015111; for those the helper gives an empty text and
    // only the padded key counts.
    const std::string unpadded = YvDateHelper::unambiguousUnpaddedKey(paddedDate);
    return !unpadded.empty() && check(unpadded);
}

// Walks back from yesterday until the first day without a collected mark. No mark yesterday gives
// 1, two days in a row give 3, six give 7, and seven wrap back to 1. The number of stored keys
// bounds the loop, since a run cannot be longer than the calendar has entries.
int DayRewardBLL::getLoginDateCount() const {
    int count = 1;
    const int keys = static_cast<int>(calendar_.size());
    for (int a = 1; a <= keys; ++a) {
        if (!isCollected(YvDateHelper::getLastDate(a), true))
            break;
        if (++count > 7)
            count = 1;
    }
    return count;
}

bool DayRewardBLL::getIsDayReceive() const {
    // The key's mere presence closes today, whatever its value, whereas the run in
    // getLoginDateCount demands a value of 1.
    return isCollected(YvDateHelper::getDate(), false);
}

bool DayRewardBLL::setReceive(int n) {
    const std::string date = YvDateHelper::getLastDate(n);
    if (date.empty()) {
        ENGINE_LOG_ERROR(kTag, "no local date %d days back; nothing marked", n);
        return false;
    }
    const std::string key = receiveKey(date);
    const auto old = calendar_.find(key);
    const bool had = old != calendar_.end();
    // Copied before the overwrite so that a failed save can put the old value back and memory
    // keeps matching the file.
    const engine::Value previous = had ? old->second : engine::Value();
    calendar_[key] = engine::Value("1");
    if (saveLocalData())
        return true;
    // A key that was not there before has to be erased, not set to an empty value: getIsDayReceive
    // looks only at presence and would take today as collected.
    if (had)
        calendar_[key] = previous;
    else
        calendar_.erase(key);
    return false;
}

// Reads entries of the form name=value joined by "&". "AddGoldCount=800&AddDiamondCount=10"
// credits both and appends " 800金币 10钻石" to the message. A part is added to the message only after
// its credit call has succeeded. The length is capped at `width` because the field may be filled
// without a closing NUL.
void DayRewardBLL::applyRewards(const char* text, std::size_t width, std::string& message) const {
    const std::string rewards(text, strnlen(text, width));
    std::vector<std::string> entries;
    YvStringHelper::split(rewards, "&", entries);
    PlayerBLL* player = PlayerBLL::create();
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    EquipmentLocalBLL* equipment = EquipmentLocalBLL::create();
    for (const std::string& entry : entries) {
        if (entry.empty())
            continue;
        std::vector<std::string> parts;
        YvStringHelper::split(entry, "=", parts);
        if (parts.size() != 2) {
            engine::logAssert("Func String Error!");
            continue;
        }
        std::string key = parts[0];
        YvFile::trim(key);
        int value = 0;
        if (!readWholeNumber(parts[1], value)) {
            ENGINE_LOG_WARN(kTag, "reward entry \"%s\": the value is not a whole number; skipped",
                            entry.c_str());
            continue;
        }
        // A name that matches none of the three branches pays nothing and leaves the message as it
        // is.
        if (key == "AddGoldCount") {
            if (player && player->addGold(value))
                appendPart(message, std::to_string(value), "金币");
        } else if (key == "AddDiamondCount") {
            if (player && player->addDia(value))
                appendPart(message, std::to_string(value), "钻石");
        } else if (key == "AddEquipmentID") {
            if (value < 1 || value > WeaponBLL::getModelSize()) {
                ENGINE_LOG_WARN(kTag, "reward entry \"%s\": no equipment id %d (1..30); skipped",
                                entry.c_str(), value);
                continue;
            }
            // Equipment ids start at 1 but getWeapon takes an index, so id 30 reads index 29. The
            // record serves only the message: addEquip is called before `weapon` is tested, so the
            // item is granted even when its name cannot be looked up.
            const Weapon* weapon = weapons && weapons->isLoaded() ? weapons->getWeapon(value - 1) : nullptr;
            if (equipment && equipment->addEquip(value) && weapon)
                appendPart(message, std::string(weapon->name, strnlen(weapon->name, sizeof weapon->name)), "");
        }
    }
}

std::string DayRewardBLL::putDayReward(int day) {
    // This test is needed beside the one on `day`: the cycle day ignores today's key, so it would
    // still match after a first collection.
    if (getIsDayReceive()) {
        ENGINE_LOG_INFO(kTag, "today was already collected; nothing paid");
        return {};
    }
    if (day != getLoginDateCount()) {
        ENGINE_LOG_INFO(kTag, "day %d is not today's cycle day %d; nothing paid", day, getLoginDateCount());
        return {};
    }
    DayRewardModelBLL* store = DayRewardModelBLL::create(GameDatabase::path());
    // Looked up before today is marked, so a missing record does not use up the day.
    const DayRewardModel* record = store && store->isLoaded() ? store->getDayReward(day) : nullptr;
    if (!record) {
        ENGINE_LOG_ERROR(kTag, "no reward record for day %d; nothing paid", day);
        return {};
    }
    // From here on today counts as collected, even if single entries of the reward are then
    // skipped.
    if (!setReceive(0))
        return {};
    std::string message = "恭喜你获得";
    applyRewards(record->rewards, sizeof record->rewards, message);
    return message;
}
