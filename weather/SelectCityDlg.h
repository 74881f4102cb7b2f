#pragma once
#include <string>

#include "ui/host/UIHostWnd.h"
#include "weather/CityList.h"

namespace vr {

class UIComboBox;

// Choosing the weather's city (xml\selectcity.xml): a province and one of its
// cities from city.xml, or "自动定位". "确定" stores the city's adcode under the
// settings key `city`, hands it to the weather manager and refreshes.
class SelectCityDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\selectcity.xml";

  // `cityListPath` is city.xml (the program folder's in the program).
  SelectCityDlg(WindowSystem& system, std::string cityListPath);
  // The dialog's window, built and hidden, over `owner` (may be null).
  static UIRefPtr<SelectCityDlg> Create(WindowSystem& system, UIHostWnd* owner,
                                        const std::string& cityListPath);

  const ProvinceList& Provinces() const { return provinces_; }
  const CityRecord* CurrentProvince() const { return current_; }
  // Shows the selected province's cities and selects the last one with
  // `adcode` (the first when none has it).
  void FillCities(const std::string& adcode);
  // Stores the chosen city and asks for a refresh.
  void ApplyCity();

  // --- UIHostWnd ---
  const char* ClassName() const override { return "SelectCityDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;

 protected:
  ~SelectCityDlg() override = default;

 private:
  UIComboBox* Combo(const char* id);

  std::string cityListPath_;
  ProvinceList provinces_;
  const CityRecord* current_ = nullptr;  // in provinces_
};

// Runs the dialog modally, centred over `owner`.
void RunSelectCityDlg(WindowSystem& system, UIHostWnd* owner);

}  // namespace vr
