#include "engine/prefs/UnsavedChanges.h"

#include <algorithm>
#include <utility>

namespace engine::prefs_detail {

void UnsavedChanges::Add(Change change) {
    if (change.kind == Change::Kind::DeleteAll) {
        changes_.clear();
    } else {
        // Only a change after the last delete-all may be replaced: one before it is undone by it.
        const auto lastClear = std::find_if(changes_.rbegin(), changes_.rend(),
                                            [](const Change& c) { return c.kind == Change::Kind::DeleteAll; });
        const auto from = lastClear.base();
        changes_.erase(std::remove_if(from, changes_.end(), [&](const Change& c) { return c.key == change.key; }),
                       changes_.end());
    }
    changes_.push_back(std::move(change));
}

const Change* UnsavedChanges::Decides(std::string_view key) const {
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        if (it->kind == Change::Kind::DeleteAll || it->key == key) return &*it;
    }
    return nullptr;
}

}  // namespace engine::prefs_detail
