// What a browser page keeps of its window's events.
#include "app/hosts/BrowserHost.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserHostTest, APageKeepsTheLogViewerGestureButNeitherQuitNorScreenshot) {
    const app::HostEvents page = app::BrowserHost::PageEvents({.quit = true, .screenshot = true, .logViewer = true});
    EXPECT_FALSE(page.quit);
    EXPECT_FALSE(page.screenshot);
    EXPECT_TRUE(page.logViewer);
}

}  // namespace
