#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

class LandingScreen;

/// The offer popup ("OfferPopup"), the landing step "OfferStepEvent" and the offer manager's
/// wiring: its game moments, its popup and the built-in offers. Runs after the meta and flow content.
void RegisterOfferContent(engine::Runtime& runtime);
/// The map's offer button under parent and the landing's offer step.
void AddOfferEntryPoint(engine::Runtime& runtime, LandingScreen& landing, engine::Transform& parent);
