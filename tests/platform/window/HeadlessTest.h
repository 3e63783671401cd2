// A test fixture that gives each test a fresh headless desktop: the window
// layer forgets every window, message and timer before and after the test.
#pragma once

#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowManager.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowManager::Get().Reset();
        AfxSetBackend(&desktop);
    }
    void TearDown() override {
        AfxSetBackend(NULL);
        WindowManager::Get().Reset();
    }

    HeadlessBackend desktop;
};
