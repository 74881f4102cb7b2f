#pragma once

namespace vr {

// Registers the weather's controls with the class factory (UIRiliWeather,
// WeatherImg, WeatherCombox), so layout documents may use them by name.
void RegisterWeatherControls();

}  // namespace vr
