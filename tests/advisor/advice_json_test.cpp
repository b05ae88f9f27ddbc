// The line `advise` prints is JSON whatever the values behind it: a value
// that is not a number is printed as none.
#include <gtest/gtest.h>

#include <limits>

#include "advisor/advice.h"
#include "support/json_reader.h"

namespace {

TEST(AdviceJson, AValueThatIsNoNumberIsNull) {
    AdvisorAdvice advice = {};
    advice.rollsLeft = 1;
    advice.count = 3;
    advice.expected = std::numeric_limits<double>::quiet_NaN();
    advice.choices[0] = {1006, 0, std::numeric_limits<double>::infinity()};
    advice.choices[1] = {0, 0b101, -std::numeric_limits<double>::infinity()};
    advice.choices[2] = {1007, 0, 123.25};
    json::Value line = json::parse(AdviceJson(&advice))["advice"];
    EXPECT_TRUE(line["expected"].is_null());
    const auto& choices = line["choices"].array();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[0]["expected"].is_null());
    EXPECT_TRUE(choices[1]["expected"].is_null());
    EXPECT_EQ(choices[2]["expected"].number(), 123.25);
}

}  // namespace
