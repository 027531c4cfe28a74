/*
 * Shows one page at a time and colours the tab buttons to match. Awake connects each button's
 * click to Select and picks the starting tab; tabs assigned later are connected as they arrive.
 * Tabs and pages are paired by index.
 */
#include "platform/runtime/ui/TabGroup.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

void TabGroup::Reflect(ClassBuilder<TabGroup>& b) {
  b.Property("tabs", &TabGroup::tabs, &TabGroup::SetTabs)
      .Field("pages", &TabGroup::_pages)
      .Field("selectedColor", &TabGroup::_selectedColor)
      .Field("normalColor", &TabGroup::_normalColor)
      .Field("startIndex", &TabGroup::_startIndex)
      .Field("onTabChanged", &TabGroup::_onTabChanged)
      .Operation("Select", &TabGroup::Select);
}

void TabGroup::SetTabs(std::vector<Ref<Button>> tabs) {
  _tabs = std::move(tabs);
  if (_wired) Wire();
}

void TabGroup::Awake() {
  _wired = true;
  Wire();
  // A start index out of range is clamped, so 7 with three tabs opens tab 2, and onTabChanged
  // fires for this first choice too.
  if (!_tabs.empty()) Select(std::clamp(_startIndex, 0, static_cast<int>(_tabs.size()) - 1));
}

// Remembering connected buttons keeps a repeated SetTabs from adding a second listener. A button
// dropped from the list stays connected, but its click finds no place in the list and does
// nothing.
void TabGroup::Wire() {
  for (const Ref<Button>& tab : _tabs) {
    Button* b = tab.get();
    if (!b || std::find(_wiredTabs.begin(), _wiredTabs.end(), tab) != _wiredTabs.end()) continue;
    _wiredTabs.push_back(tab);
    Ref<TabGroup> self = this;
    Ref<Button> which = tab;
    b->onClick().AddListener([self, which] {
      TabGroup* g = self.get();
      if (!g) return;
      // The tab's place now, so reordered tabs still select what they show.
      for (size_t i = 0; i < g->_tabs.size(); ++i)
        if (g->_tabs[i] == which) g->Select(static_cast<int>(i));
    });
  }
}

// Choosing the current tab again repeats the work and the event.
void TabGroup::Select(int index) {
  if (index < 0 || index >= static_cast<int>(_tabs.size())) {
    Debug::LogWarning("TabGroup '" + gameObject()->name() + "': no tab " + std::to_string(index) + " (it has " +
                      std::to_string(_tabs.size()) + ")");
    return;
  }
  _selected = index;
  for (size_t k = 0; k < _pages.size(); ++k)
    if (GameObject* page = _pages[k].get()) page->SetActive(static_cast<int>(k) == index);
  for (size_t k = 0; k < _tabs.size(); ++k)
    if (Button* tab = _tabs[k].get())
      if (Graphic* g = tab->targetGraphic()) g->SetColor(static_cast<int>(k) == index ? _selectedColor : _normalColor);
  _onTabChanged.Invoke();
}
