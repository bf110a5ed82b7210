#pragma once
// The preferences writes that did not reach the disk yet, in the order they were made. A newer
// write of a key replaces an older one, and deleting everything drops all before it, so the queue
// never holds more than one change per key (and one delete-all).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::prefs_detail {

struct Change {
    enum class Kind { String, Int, Delete, DeleteAll };
    Kind kind = Kind::String;
    std::string key;   // empty for DeleteAll
    std::string text;  // String
    int number = 0;    // Int
};

class UnsavedChanges {
public:
    void Add(Change change);
    // What a read of `key` must see while the changes are pending: the newest change that
    // decides it (a write, a delete, a delete-all), or nothing when the store on disk decides.
    [[nodiscard]] const Change* Decides(std::string_view key) const;
    [[nodiscard]] bool empty() const { return changes_.empty(); }
    [[nodiscard]] const Change& front() const { return changes_.front(); }
    void PopFront() { changes_.erase(changes_.begin()); }
    [[nodiscard]] std::size_t size() const { return changes_.size(); }

private:
    std::vector<Change> changes_;
};

}  // namespace engine::prefs_detail
