#pragma once

namespace engine
{
class Runtime;
}

/// The shop popup with its view and product cards, the bought-bundle popup and its presenter.
void RegisterShopContent(engine::Runtime& runtime);
