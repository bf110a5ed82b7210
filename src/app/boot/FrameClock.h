#pragma once
// The window's frame time: the wall-clock gap since the last frame, capped so that a stall (a
// debugger, a dragged window) never becomes one giant step. After a pause the clock starts
// afresh: the first frame back is one nominal frame, so play resumes where it stopped.
namespace app {

class FrameClock {
public:
    static constexpr float kMaxDt = 0.1f;
    static constexpr float kMinDt = 1e-4f;

    // The step for a frame starting at `nowSeconds` (a steady clock); `nominal` is one frame at
    // the target rate, used for the first frame and the first after Restart().
    [[nodiscard]] float Next(double nowSeconds, float nominal);
    // Forget the last frame: the time until the next one is not play time.
    void Restart() { last_ = -1.0; }

private:
    double last_ = -1.0;
};

}  // namespace app
