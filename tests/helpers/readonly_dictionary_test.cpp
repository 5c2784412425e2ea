// The read-only dictionary view and the file-dialog records.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "helpers/collections/ReadOnlyDictionary.h"
#include "helpers/dialogs/SkelvarFileDlog.h"

namespace {

// Checks that ReadOnlyDictionary is a live view on a map that the caller owns. Reads go through to
// the owner, the mutators throw and leave it untouched, and changes made through the owner appear
// in the view. A last test checks that a fresh file-dialog record starts zeroed and empty.
TEST(ReadOnlyDictionary, ReadsThroughAndRefusesEveryMutator) {
  std::map<std::string, int> owner{{"a", 1}};
  ReadOnlyDictionary<std::string, int> view(owner);
  EXPECT_EQ(view.Count(), 1);
  EXPECT_TRUE(view.ContainsKey("a"));
  EXPECT_TRUE(view.IsReadOnly());
  EXPECT_EQ(view["a"], 1);

  // Passes only if op throws NotSupportedException with this exact text. If op returns,
  // ADD_FAILURE records it; any other exception leaves the lambda and fails the test.
  auto refused = [&](auto&& op) {
    try {
      op();
      ADD_FAILURE() << "not refused";
    } catch (const NotSupportedException& e) {
      EXPECT_STREQ(e.what(), "This dictionary is read-only");
    }
  };
  refused([&] { view.Add("b", 2); });
  refused([&] { view.Add({"b", 2}); });
  refused([&] { view.Set("a", 5); });
  refused([&] { view.Remove("a"); });
  refused([&] { view.Remove(std::pair<std::string, int>("a", 1)); });
  refused([&] { view.Clear(); });
  // Compared after all the attempts, so a mutator that changed the owner first and threw
  // afterwards would be caught.
  EXPECT_EQ(owner, (std::map<std::string, int>{{"a", 1}}));
  EXPECT_EQ(view.Count(), 1);

  EXPECT_THROW(view["missing"], std::out_of_range);
}

TEST(ReadOnlyDictionary, OwnersChangesShowThrough) {
  std::unordered_map<std::string, int> owner{{"a", 1}};
  // The third argument names the owner's map type; the std::map in the test above needs none.
  ReadOnlyDictionary<std::string, int, std::unordered_map<std::string, int>> view(owner);
  owner["b"] = 2;
  EXPECT_EQ(view.Count(), 2);
  int v = 0;
  EXPECT_TRUE(view.TryGetValue("b", v));
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(view.TryGetValue("c", v));
  EXPECT_TRUE(view.Contains({"b", 2}));
  // Contains compares the value as well as the key: "b" exists, but with 2.
  EXPECT_FALSE(view.Contains({"b", 3}));
  int sum = 0;
  for (const auto& [k, value] : view) sum += value;
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(view.Keys().size(), 2u);

  std::vector<std::pair<std::string, int>> array(3);
  // Two entries from index 1 fill slots 1 and 2 of three. From index 2 just one slot is left, so
  // the copy throws. The values are summed because an unordered_map has no fixed order.
  view.CopyTo(array, 1);
  EXPECT_EQ(array[1].second + array[2].second, 3);
  EXPECT_THROW(view.CopyTo(array, 2), std::out_of_range);
}

TEST(FileDialogRecords, StartEmpty) {
  Plonq::OpenFileDlg open;
  EXPECT_EQ(open.structSize, 0);
  EXPECT_EQ(open.dlgOwner, nullptr);
  EXPECT_EQ(open.reservedPtr, nullptr);
  EXPECT_EQ(open.hook, nullptr);
  EXPECT_TRUE(open.file.empty());
  EXPECT_EQ(open.fileOffset, 0);
  static_assert(std::is_base_of_v<Plonq::SkelvarFileDlog, Plonq::SaveFileDlg>);
  static_assert(std::is_same_v<decltype(open.fileExtension), int16_t>);
  Plonq::OpenFileDialog a;
  Plonq::SaveFileDialog b;
  (void)a;
  (void)b;
}

}  // namespace
