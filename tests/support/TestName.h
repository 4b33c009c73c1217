// The running test's "Suite.Name", for the folders a test keeps its files in.
#pragma once
#include <gtest/gtest.h>

#include <string>

inline std::string TestName()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}
