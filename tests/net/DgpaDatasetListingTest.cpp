// Which of data.gov.tw's office calendar files is taken for a year.
#include "net/DgpaDatasetListing.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace vr {
namespace {

std::string File(const std::string& description, const std::string& url,
                 const std::string& format = "CSV") {
  return R"({"resourceDescription":")" + description + R"(","resourceFormat":")" + format +
         R"(","resourceDownloadUrl":")" + url + R"("})";
}

std::string Listing(const std::string& files) {
  return R"({"result":{"distribution":[)" + files + "]}}";
}

struct PickCase {
  std::string name;
  std::string listing;
  std::string picked;  // empty: none
};

class DgpaPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(DgpaPick, Listing_Pick_TakesTheYearsBestCsv) {
  const std::optional<DgpaResource> picked = PickDgpaResource(GetParam().listing, 2026);
  EXPECT_EQ(picked ? picked->url : "", GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, DgpaPick,
    ::testing::Values(
        PickCase{"original_only",
                 Listing(File("115年中華民國政府行政機關辦公日曆表", "https://a/o")),
                 "https://a/o"},
        PickCase{"correction_listed_after",
                 Listing(File("115年中華民國政府行政機關辦公日曆表", "https://a/o") + "," +
                         File("115年中華民國政府行政機關辦公日曆表(修正版)", "https://a/f")),
                 "https://a/f"},
        PickCase{"correction_listed_before",
                 Listing(File("115年中華民國政府行政機關辦公日曆表(修正版)", "https://a/f") + "," +
                         File("115年中華民國政府行政機關辦公日曆表", "https://a/o")),
                 "https://a/f"},
        PickCase{
            "latest_dated_update",
            Listing(File("115年中華民國政府行政機關辦公日曆表(1151020更新)", "https://a/2") + "," +
                    File("115年中華民國政府行政機關辦公日曆表(1150801更新)", "https://a/1")),
            "https://a/2"},
        PickCase{"google_version_skipped",
                 Listing(File("115年中華民國政府行政機關辦公日曆表_Google行事曆專用(修正版)",
                              "https://a/g") +
                         "," + File("115年中華民國政府行政機關辦公日曆表", "https://a/o")),
                 "https://a/o"},
        PickCase{
            "other_formats_skipped",
            Listing(File("115年中華民國政府行政機關辦公日曆表(修正版)", "https://a/j", "JSON") +
                    "," + File("115年中華民國政府行政機關辦公日曆表", "https://a/o", "csv")),
            "https://a/o"},
        PickCase{"longer_year_number_is_another_year",
                 Listing(File("1115年中華民國政府行政機關辦公日曆表", "https://a/x")), ""},
        PickCase{"year_named_later_in_the_text",
                 Listing(File("中華民國政府行政機關辦公日曆表115年", "https://a/x")), ""},
        PickCase{"other_year", Listing(File("114年中華民國政府行政機關辦公日曆表", "https://a/x")),
                 ""},
        PickCase{"script_address",
                 Listing(File("115年中華民國政府行政機關辦公日曆表", "javascript:alert(1)")), ""},
        PickCase{"address_with_a_line_break",
                 Listing(File("115年中華民國政府行政機關辦公日曆表", "https://a/x\\r\\nHost: b")),
                 ""},
        PickCase{"fields_of_the_wrong_type",
                 R"({"result":{"distribution":[{"resourceDescription":115,"resourceFormat":"CSV",)"
                 R"("resourceDownloadUrl":"https://a/x"}]}})",
                 ""},
        PickCase{"distribution_not_a_list", R"({"result":{"distribution":{}}})", ""},
        PickCase{"not_json", "115年中華民國政府行政機關辦公日曆表 https://a/x", ""}),
    test::ByName());

TEST(DgpaListingUrl, Addresses_AreTheDataSetDescriptionOnlyWhenItsPathSaysSo) {
  EXPECT_TRUE(IsDatasetListingUrl(kDefaultTaiwanHolidaySource));
  EXPECT_TRUE(IsDatasetListingUrl("http://127.0.0.1:8080/api/v2/rest/dataset/14718"));
  EXPECT_FALSE(IsDatasetListingUrl("https://example.org/tw/{year}.csv"));
  EXPECT_FALSE(IsDatasetListingUrl("https://example.org/x?u=/api/v2/rest/dataset/14718"));
  EXPECT_FALSE(IsDatasetListingUrl("/api/v2/rest/dataset/14718"));
}

}  // namespace
}  // namespace vr
