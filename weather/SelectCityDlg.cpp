/*
 * A dialog that loads the province list when its window is created, then preselects the province
 * and city of the current live weather. It refills the city combo whenever the province changes.
 * current_ points into provinces_ and is reset by each FillCities, so ApplyCity reads the city
 * index against the province filled last. OK applies the choice and ends the modal loop with 1;
 * cancel ends it with 0.
 */
#include "weather/SelectCityDlg.h"

#include "app/GlobalSetting.h"
#include "platform/Paths.h"
#include "ui/controls/UIComboBox.h"
#include "ui/core/UIEvent.h"
#include "weather/WeatherMgr.h"
#include "weather/WeatherTexts.h"

namespace vr {

SelectCityDlg::SelectCityDlg(WindowSystem& system, std::string cityListPath)
    : UIHostWnd(system, kDocument), cityListPath_(std::move(cityListPath)) {}

UIComboBox* SelectCityDlg::Combo(const char* id) { return dynamic_cast<UIComboBox*>(FindById(id)); }

void SelectCityDlg::OnCreated() {
  provinces_ = LoadCityList(cityListPath_);
  const LiveWeather live = WeatherMgr::Instance().GetLive();
  if (UIControl* city = FindById("w_city")) city->SetText(CityLine(live.city));
  // An empty or unknown key leaves the first province selected.
  const std::string key = ProvinceKey(live.adcode);
  UIComboBox* pro = Combo("cbpro");
  if (!pro) return;
  pro->ClearItems();
  int selected = 0;
  for (size_t i = 0; i < provinces_.size(); ++i) {
    pro->AddItem(provinces_[i].name);
    // The last province with a matching key is the one selected.
    if (!key.empty() && ProvinceKey(provinces_[i].adcode) == key) selected = static_cast<int>(i);
  }
  pro->SetCurSel(selected);
  FillCities(live.adcode);
}

void SelectCityDlg::FillCities(const std::string& adcode) {
  UIComboBox* pro = Combo("cbpro");
  UIComboBox* city = Combo("cbcity");
  if (!pro || !city) return;
  city->ClearItems();
  const int p = pro->GetCurSel();
  // Any out-of-range index, including -1 for no selection, leaves current_ null and the city combo
  // empty.
  current_ = p >= 0 && static_cast<size_t>(p) < provinces_.size() ? &provinces_[p] : nullptr;
  if (!current_) return;
  int selected = 0;
  for (size_t i = 0; i < current_->cities.size(); ++i) {
    city->AddItem(current_->cities[i].name);
    if (current_->cities[i].adcode == adcode) selected = static_cast<int>(i);
  }
  // A province without cities leaves nothing selected (-1).
  city->SetCurSel(current_->cities.empty() ? -1 : selected);
  city->Invalidate(nullptr);
}

void SelectCityDlg::ApplyCity() {
  std::string adcode;
  UIComboBox* city = Combo("cbcity");
  const int c = city ? city->GetCurSel() : -1;
  WeatherMgr& mgr = WeatherMgr::Instance();
  // Without a valid city selection, nothing is stored, but a refresh is still requested.
  if (current_ && c >= 0 && static_cast<size_t>(c) < current_->cities.size()) {
    adcode = current_->cities[c].adcode;
    mgr.SetCity(adcode);
    // Kept for the next start; an empty code means locating automatically.
    GetGlobalSetting().WriteString("city", adcode);
  }
  mgr.RequestRefresh();
}

int SelectCityDlg::OnNotify(const UIEvent& event) {
  if (event.name == "comboselectchanged" && event.id == "cbpro") {
    // Passing "" selects the first city of the newly chosen province.
    FillCities("");
    return 1;
  }
  if (event.name == "click" && event.id == "btnok") {
    ApplyCity();
    EndModal(1);
    return 1;
  }
  if (event.name == "click" && event.id == "btncancel") {
    EndModal(0);
    return 1;
  }
  // Only the close button reaches the base class; every other event is swallowed by returning 1.
  if (event.name == "click" && event.id == "btnclose") return UIHostWnd::OnNotify(event);
  return 1;
}

UIRefPtr<SelectCityDlg> SelectCityDlg::Create(WindowSystem& system, UIHostWnd* owner,
                                              const std::string& cityListPath) {
  UIRefPtr<SelectCityDlg> dlg(new SelectCityDlg(system, cityListPath));
  WindowParams params;
  params.kind = WindowKind::kDialog;
  // Owner id 0 when there is no owner or it has no native window.
  params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
  params.skipTaskbar = true;
  params.title = "选择城市";
  if (!dlg->CreateNative(params)) return {};
  if (owner) dlg->CenterWindow(owner);
  return dlg;
}

void RunSelectCityDlg(WindowSystem& system, UIHostWnd* owner) {
  UIRefPtr<SelectCityDlg> dlg =
      SelectCityDlg::Create(system, owner, JoinPath(ProgramFolder(), "city.xml"));
  if (dlg) dlg->DoModal(owner);
}

}  // namespace vr
