// Renderer: the base of every component that draws into the world (sprites,
// lines, particles, skeletons). The RenderSystem asks each live renderer for
// its triangles every frame and draws them in sorting order.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/render/SortingLayers.h"

class DrawList;
struct RenderView;

template <class C>
class ClassBuilder;

class Renderer : public Component {
 public:
  static void Reflect(ClassBuilder<Renderer>& b);

  // One of SortingLayers::kNames. An unknown name logs a warning naming the
  // object and keeps "Default".
  std::string_view sortingLayer() const { return SortingLayers::NameOf(_sortingLayer); }
  void SetSortingLayer(std::string_view name);
  int sortingLayerIndex() const { return _sortingLayer; }
  // Higher draws later (in front) within the sorting layer.
  int orderInLayer() const { return _orderInLayer; }
  void SetOrderInLayer(int order) { _orderInLayer = order; }

  // Engine side: appends this renderer's commands for the frame. Called by the
  // RenderSystem only while the renderer is active and enabled.
  virtual void BuildDrawCommands(DrawList& list, const RenderView& view) = 0;

 private:
  int _sortingLayer = SortingLayers::kDefault;
  int _orderInLayer = 0;
};
