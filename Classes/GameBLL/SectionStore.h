#pragma once

#include <cstring>
#include <new>
#include <string>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"

// Common shape of the game database stores: a reference-counted object holding a copy of one section.
//
// `modelData` is the section as an array of Section.count records, zeroed until a load succeeds (and again
// when one fails). Readers change records in place and the writable stores save them back. A store is made
// for one operation: pointers into `modelData` live only as long as the store.
//
// Derived is the store class (it names itself in log lines through Derived::kStoreName).
template <typename Derived, typename Record, const DatabaseSection& Section>
class SectionStore : public engine::RefCounted {
    static_assert(sizeof(Record) == Section.recordSize, "record and section disagree");

  public:
    // Makes the store and loads it from `path`, handing the creator's reference to the release pool; a
    // caller that keeps it past this frame retains it. The load's result is in isLoaded(). Null only when
    // the buffer cannot be allocated.
    static Derived* create(const std::string& path) {
        return engine::finishCreate(new (std::nothrow) Derived(), [&](Derived* store) {
            if (!store->modelData)
                return false;
            store->loadResData(path);
            return true;
        });
    }

    ~SectionStore() override { delete[] modelData; }

    // Copies the section out of the file at `path`. False when the file cannot be read or ends before the
    // section: the buffer is then zeroed and the store keeps no path (a later save writes nothing).
    // Each record read is checked for impossible values and put in a safe form in the buffer (logged
    // once, with the record indices, while the same file stays damaged); the file is not changed.
    bool loadResData(const std::string& path) {
        if (!GameDatabase::readSection(path, Section, modelData, Derived::kStoreName)) {
            path_.clear();
            return false;
        }
        std::string damage;
        for (int i = 0; i < recordCount(); ++i) {
            const std::string faults = RecordCheck::check(modelData[i], i);
            if (faults.empty())
                continue;
            if (!damage.empty())
                damage += "; ";
            damage += "record " + std::to_string(i) + ": " + faults;
        }
        GameDatabase::reportDamage(Derived::kStoreName, path, damage);
        path_ = path;
        return true;
    }

    [[nodiscard]] bool isLoaded() const { return !path_.empty(); }
    [[nodiscard]] const std::string& loadedPath() const { return path_; }
    [[nodiscard]] static constexpr int recordCount() { return static_cast<int>(Section.count); }

    Record* modelData = nullptr;

  protected:
    SectionStore() : modelData(new (std::nothrow) Record[Section.count]) {
        if (modelData)
            std::memset(static_cast<void*>(modelData), 0, Section.size());
    }

    // Record at 0-based `index`, or null (after an assertion report with `message`) outside the section.
    Record* recordAt(int index, const char* message) const {
        if (index < 0 || index >= recordCount()) {
            engine::logAssert(message);
            return nullptr;
        }
        return modelData + index;
    }

    // Writes the buffer back into the section of the loaded file. Nothing is written when the store was
    // never loaded or the file cannot be read back whole.
    bool saveSection() const {
        if (path_.empty()) {
            ENGINE_LOG_WARN("database", "%s: not saved: the store holds no loaded data", Derived::kStoreName);
            return false;
        }
        return GameDatabase::writeSection(path_, Section, modelData, Derived::kStoreName);
    }

  private:
    std::string path_;
};
