#include "render/html_tree_model.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(HtmlTreeModelTest, Placeholder) {}

}  // namespace
}  // namespace sulvaro
