/*
 * Stores named vectors of one to four floats in a small list that is searched linearly. The `set`
 * overloads pack their arguments into an array for `put`, which overwrites the entry of that name
 * or appends one, so names stay unique and keep their first position. Equality of whole sets
 * compares the lists element by element, so order counts too.
 */
#include "engine/render/UniformSet.h"

#include <algorithm>

namespace engine {

bool UniformSet::Entry::operator==(const Entry& other) const {
    if (name != other.name || components != other.components)
        return false;
    for (int i = 0; i < components; ++i) {
        if (values[i] != other.values[i])
            return false;
    }
    return true;
}

void UniformSet::put(const std::string& name, int components, const float* values) {
    Entry* entry = nullptr;
    for (Entry& e : entries_) {
        if (e.name == name)
            entry = &e;
    }
    if (!entry) {
        entries_.push_back(Entry{name, components, {0, 0, 0, 0}});
        entry = &entries_.back();
    }
    entry->components = components;
    // Unused slots become zero: `set(n, 5)` after `set(n, 1, 2)` leaves {5, 0, 0, 0}.
    for (int i = 0; i < 4; ++i)
        entry->values[i] = i < components ? values[i] : 0.0f;
}

void UniformSet::set(const std::string& name, float x) {
    const float v[] = {x};
    put(name, 1, v);
}
void UniformSet::set(const std::string& name, float x, float y) {
    const float v[] = {x, y};
    put(name, 2, v);
}
void UniformSet::set(const std::string& name, float x, float y, float z) {
    const float v[] = {x, y, z};
    put(name, 3, v);
}
void UniformSet::set(const std::string& name, float x, float y, float z, float w) {
    const float v[] = {x, y, z, w};
    put(name, 4, v);
}

void UniformSet::remove(const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
}

const UniformSet::Entry* UniformSet::find(const std::string& name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    // Points into the vector, so adding or removing entries can invalidate it.
    return it == entries_.end() ? nullptr : &*it;
}

}  // namespace engine
