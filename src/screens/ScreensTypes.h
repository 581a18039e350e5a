/*
 * Declares the function that registers the screens' component types.
 */
#pragma once
namespace game {
void RegisterScreensTypes();
}
