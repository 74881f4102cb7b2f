/*
 * Registers each weather control's class name with the shared factory registry, pairing it with a
 * Make<T> instantiation that default-constructs a new object of that type whenever a layout asks
 * for the name.
 */
#include "weather/WeatherControls.h"

#include "ui/core/FactoryRegistry.h"
#include "weather/UIRiliWeather.h"
#include "weather/WeatherCombox.h"
#include "weather/WeatherImg.h"

namespace vr {
namespace {

template <class T>
UIControl* Make() {
  return new T();
}

}  // namespace

void RegisterWeatherControls() {
  FactoryRegistry& registry = FactoryRegistry::Instance();
  registry.Register("UIRiliWeather", &Make<UIRiliWeather>);
  registry.Register("WeatherImg", &Make<WeatherImg>);
  registry.Register("WeatherCombox", &Make<WeatherCombox>);
}

}  // namespace vr
