#pragma once
// The JSON object a pvsync run printed, parsed; a run whose output is not one fails the test.
#include "tests/pvsync/JsonParser.h"
#include "tests/pvsync/PvsyncProcess.h"

#include <gtest/gtest.h>

inline JsonValue Json(const PvsyncResult& run) {
    JsonValue value;
    JsonParser parser;
    EXPECT_TRUE(parser.Parse(run.out, value)) << Narrow(run.out) << Narrow(run.err);
    return value;
}
