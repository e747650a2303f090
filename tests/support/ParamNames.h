#pragma once
// Names parameterised cases after their `name` member, so listings and failures read
// "Suite/Test/OverrideWins" instead of "/0". The names must be letters, digits and
// underscores only, as the test framework asks.
#include <gtest/gtest.h>

#include <string>

struct ParamNames {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};
