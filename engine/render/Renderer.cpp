/*
 * Lets reflection read and write a renderer's sorting layer by name while the renderer stores an
 * index; writes go through SetSortingLayer, so they get its check.
 */
#include "platform/runtime/render/Renderer.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

void Renderer::Reflect(ClassBuilder<Renderer>& b) {
  b.Property(
       "sortingLayer", [](const Renderer& r) { return std::string(r.sortingLayer()); },
       [](Renderer& r, const std::string& name) { r.SetSortingLayer(name); })
      .Property("orderInLayer", &Renderer::orderInLayer, &Renderer::SetOrderInLayer);
}

void Renderer::SetSortingLayer(std::string_view name) {
  int index = SortingLayers::IndexOf(name);
  // An unknown name only warns and leaves the layer as it was, so _sortingLayer stays a valid
  // index.
  if (index < 0) {
    // The renderer may have no game object, in which case the warning names it generically.
    std::string who = gameObject() ? "'" + gameObject()->name() + "'" : std::string("a renderer");
    std::string known;
    for (std::string_view n : SortingLayers::kNames) known += (known.empty() ? "" : ", ") + std::string(n);
    Debug::LogWarning("Renderer on " + who + ": unknown sorting layer '" + std::string(name) + "' (known: " + known +
                      "); keeping '" + std::string(sortingLayer()) + "'");
    return;
  }
  _sortingLayer = index;
}
