/*
 * Each hook passes its own name to Note, which appends it to a journal the caller owns and several
 * recorders can share, so the order of entries is the order in which hooks ran. The journal must
 * outlive its recorders, because OnDisable and OnDestroy write to it too.
 */
#pragma once
// A component that logs its hooks into a shared journal, so order rules are testable.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    static constexpr const char* kTypeName = "Recorder";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        // Noted before the callback, so anything onAwake sets off is journaled after this entry.
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate(float) override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Label "A" gives "A.Awake"; a default-constructed Recorder has no journal and logs
        // nothing.
        if (journal_ != nullptr) journal_->push_back(label_ + "." + hook);
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

}  // namespace testing_support
