/*
 * Polls the preferences for unsaved changes on each update, retries the write at intervals and
 * shows or hides a pill to match. Awake builds the pill hidden on a node kept across scenes, and
 * Update is the only place that toggles it afterwards.
 */
#include "ui/SaveNotice.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/UiBuild.h"

namespace quorvin {
namespace {

constexpr engine::Color kPill{0.55f, 0.12f, 0.12f, 0.92f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void SaveNotice::Fields(engine::FieldList& fields) { fields.Add("retrySeconds", retrySeconds); }

void SaveNotice::Awake() {
    // A canvas already given by the content keeps its own sorting order; kSortingOrder applies
    // only to one added here.
    engine::SceneManager::DontDestroyOnLoad(node());
    // The node is the notice's own canvas, above every scene's.
    if (node().GetComponent<engine::Canvas>() == nullptr) node().AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    engine::Node& pill =
        ui_build::Element(node(), kPillName, ui_build::Pinned({0.5f, 0.0f}, {0.0f, 320.0f}, {560.0f, 84.0f}));
    // Half of the pill's height of 84, which makes its ends round.
    ui_build::AddImage(pill, kPill, engine::SpriteShape::RoundedRect, false).cornerRadius = 42.0f;
    ui_build::AddLabel(pill, "SaveNotice_Text", ui_build::Stretch(), kText, 44, kWhite);
    pill.SetActive(false);
    pill_ = &pill;
}

void SaveNotice::Update(float dt) {
    if (pill_ == nullptr || !engine::PlayerPrefs::IsInstalled()) return;
    engine::Prefs& prefs = engine::PlayerPrefs::Get();
    if (prefs.HasUnsaved()) {
        sinceRetry_ += dt;
        if (sinceRetry_ >= retrySeconds) {
            // Back to zero, not reduced by the interval, so one long frame leads to a single
            // retry.
            sinceRetry_ = 0.0f;
            prefs.RetryUnsaved();
        }
    } else {
        // The next failure then waits a full interval before its first retry.
        sinceRetry_ = 0.0f;
    }
    // HasUnsaved is asked again after the retry, so a write that succeeded there hides the pill in
    // the same update.
    if (pill_->activeSelf() != prefs.HasUnsaved()) pill_->SetActive(prefs.HasUnsaved());
}

bool SaveNotice::isShown() const { return pill_ != nullptr && pill_->activeSelf(); }

}  // namespace quorvin
