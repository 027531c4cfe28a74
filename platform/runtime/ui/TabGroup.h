// TabGroup: tab buttons that each show one page. Clicking tab i shows page i
// (activates it, deactivates the other pages), colours the tabs' target
// graphics with selectedColor or normalColor and runs onTabChanged. Pages may
// be fewer than tabs (a tab without a page only selects).
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/event.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/math.h"
#include "platform/runtime/ui/Button.h"

class TabGroup final : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TabGroup>& b);

  const std::vector<Ref<Button>>& tabs() const { return _tabs; }
  void SetTabs(std::vector<Ref<Button>> tabs);
  const std::vector<Ref<GameObject>>& pages() const { return _pages; }
  void SetPages(std::vector<Ref<GameObject>> pages) { _pages = std::move(pages); }
  const Color& selectedColor() const { return _selectedColor; }
  void SetSelectedColor(const Color& c) { _selectedColor = c; }
  const Color& normalColor() const { return _normalColor; }
  void SetNormalColor(const Color& c) { _normalColor = c; }

  // -1 before anything is selected.
  int selectedIndex() const { return _selected; }
  // Shows tab `index` (out of range: ignored, with a warning).
  void Select(int index);
  EventList& onTabChanged() { return _onTabChanged; }

  // Wires the tabs' clicks and shows the first tab (or startIndex).
  void Awake() override;
  int startIndex() const { return _startIndex; }
  void SetStartIndex(int i) { _startIndex = i; }

 private:
  void Wire();

  std::vector<Ref<Button>> _tabs;
  std::vector<Ref<GameObject>> _pages;
  Color _selectedColor = Color::White();
  Color _normalColor = Color(0.6f, 0.6f, 0.6f, 1);
  int _startIndex = 0;
  int _selected = -1;
  bool _wired = false;
  std::vector<Ref<Button>> _wiredTabs;  // tabs whose clicks already reach Select
  EventList _onTabChanged;
};
