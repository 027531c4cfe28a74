#!/usr/bin/env python3
"""Writes content/prefabs/HeroesPanel.json: the menu's heroes button and the
full-screen heroes panel with its two pages, the skin shop (a grid filled from
the catalogue at run time) and the hero panel (one entry per hero number,
placed here row by row from the catalogue's kinds and prices).

Run from the repository root after changing the catalogue's kinds or prices:
    python3 tools/panels/heroes_panel.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BG = "#23263A"        # the panel's ground; the grid's covers use it too
CARD = "#33385A"
INK = "#2B2D42"
GOLD = "#FFC928"
PAGE_OFF = "#8D99AE"  # the page button not on show; the dark label reads on it and on gold
SKEL = "skeletons/stickman.json"

# Slot backgrounds by unlock kind: (top, bottom) of the card's gradient.
KIND_BG = {
    "Free": ("#8D99AE", "#5C667D"),
    "Coin": ("#FFD166", "#F4A261"),
    "Ads": ("#7FD8BE", "#2A9D8F"),
    "Level": ("#8EC5FF", "#3D7BF7"),
    "Spin": ("#D7A6FF", "#9B5DE5"),
    "Daily_Reward": ("#FF9FB2", "#EF476F"),
    "Premium": ("#FFE08A", "#E0A100"),
    "Other": ("#8D99AE", "#5C667D"),
}


def rt(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": list(size)}}
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def img(color, shape="RoundedBox", radius=24, ray=False, **extra):
    f = {"color": color, "shape": shape, "cornerRadius": radius, "raycastTarget": ray}
    f.update(extra)
    return {"type": "Image", "fields": f}


def txt(text, size, color="#FFFFFF", bold=True, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "bold": bold, "alignment": align, "raycastTarget": False}}


def fit(text, largest):
    """A label that shrinks to its box, up to `largest`."""
    text["fields"].update({"autoSize": True, "minSize": 14, "maxSize": largest})
    return text


def node(name, comps, children=None, **keys):
    n = {"name": name}
    n.update(keys)
    n["components"] = comps
    if children:
        n["children"] = children
    return n


def figure(name, pos, size, skin, scale, anim="Idle1", color=None, **keys):
    f = {"skeletonData": SKEL, "initialSkinName": skin, "animationName": anim, "loop": True, "scale": scale,
         "useUnscaledTime": True, "raycastTarget": False}
    if color:
        f["color"] = color
    return node(name, [rt(pos, size, pivot=(0.5, 0.0)), {"type": "SkeletonGraphic", "fields": f}], **keys)


def button(name, pos, size, color, label, label_size=44, ink="#FFFFFF", anchor=(0.5, 0.5), pivot=(0.5, 0.5), on_click=None, **keys):
    comps = [rt(pos, size, anchor, pivot), img(color, radius=min(size) / 2.6, ray=True, outlineWidth=6, outlineColor="#FFFFFF"),
             {"type": "UIButton", "fields": {"onClick": on_click or []}}]
    return node(name, comps, [node("Label", [rt((0, 0), (0, 0), stretch=True), txt(label, label_size, ink)])], **keys)


def kind_bgs():
    return [{"Types": k, "BG": {"Top": t, "Bottom": b}} for k, (t, b) in KIND_BG.items()]


def lock_overlay(name, ident, size):
    # Light enough to see the hero through it; the padlock sits in the corner.
    return node(name, [rt((0, 0), (0, 0), stretch=True), img("#1B1D2B59", radius=28)], [
        node("Badge", [rt((size[0] / 2 - 40, size[1] / 2 - 40), (64, 64)), img("#1B1D2BCC", "Ellipse")], [
            node("Icon", [rt((0, 0), (-20, -20), stretch=True), img("#FFFFFF", "Icon", icon=2)])])
    ], id=ident)


def shop_page(rows):
    """The skin shop: kind tabs, the scrolling grid, the preview and its button."""
    tabs = []
    tab_defs = [("金币 Coins", 3), ("广告 Ads", 4), ("等级 Level", 1), ("其他 Other", 5)]
    for i, (label, icon) in enumerate(tab_defs):
        # 230 wide on a 270 pitch: the chosen tab grows by a fifth without
        # reaching its neighbours.
        tabs.append(node("Tab%d" % i, [rt((-735 + i * 270, 325), (230, 96)), img("#896200", radius=40, ray=True),
                                       {"type": "UIButton", "fields": {}}], [
            node("Icon", [rt((-78, 0), (52, 52)), img("#FFFFFF", "Icon", icon=icon)]),
            node("Label", [rt((26, 0), (160, 80)), txt(label, 31, "#FFFFFF")]),
        ], id="tab%d" % i))

    template = node("SlotTemplate", [
        rt((0, 0), (230, 250), anchor=(0, 1), pivot=(0, 1)),
        img("#FFFFFF", radius=28, ray=True, useGradient=True, gradientTop="#FFD166", gradientBottom="#F4A261",
            outlineWidth=5, outlineColor="#FFFFFF80"),
        {"type": "UIButton", "fields": {}},
        {"type": "ItemSkin", "fields": {"_boderLight": {"ref": "slotLight"}, "_maskLock": {"ref": "slotLock"},
                                         "_skelHero": {"ref": "slotFigure"}, "_imgBG": {"ref": "slotTemplate"},
                                         "_txtTag": {"ref": "slotTag"}, "_allBG": kind_bgs()}},
    ], [
        node("Light", [rt((0, 0), (18, 18), stretch=True), img("#00000000", radius=34, outlineWidth=10, outlineColor=GOLD)],
             id="slotLight", active=False),
        figure("Figure", (0, -72), (200, 190), "Skin2", 84, id="slotFigure"),
        lock_overlay("Lock", "slotLock", (230, 250)),
        node("TagBar", [rt((0, -98), (200, 46)), img("#1B1D2B99", radius=23)], [
            node("Tag", [rt((0, 0), (0, 0), stretch=True), txt("", 30)], id="slotTag")]),
    ], id="slotTemplate")

    grid = node("Viewport", [rt((-350, -80), (1060, 700)), img("#FFFFFF00", "Box", ray=True),
                             {"type": "ScrollGrid", "fields": {"_content": {"ref": "shopGrid"}, "_columns": 4,
                                                                "_cell": [230, 250], "_spacing": [24, 24], "_padding": 14}}], [
        node("Grid", [rt((0, 0), (1060, 700), anchor=(0.5, 1), pivot=(0.5, 1))], [template], id="shopGrid"),
    ])
    covers = [
        node("CoverTop", [rt((0, 270), (4000, 2000), anchor=(0.5, 0.5), pivot=(0.5, 0)), img(BG, "Box", ray=True)]),
        node("CoverBottom", [rt((0, -430), (4000, 2000), anchor=(0.5, 0.5), pivot=(0.5, 1)), img(BG, "Box", ray=True)]),
    ]
    preview = node("Preview", [rt((560, -60), (600, 800)), img("#FFFFFF", radius=48, useGradient=True,
                                                            gradientTop="#4B5285", gradientBottom="#2E3355",
                                                            outlineWidth=6, outlineColor="#FFFFFF40")], [
        node("Spot", [rt((0, -170), (420, 90)), img("#1B1D2B66", "Ellipse")]),
        figure("Hero", (0, -200), (420, 460), "Skin2", 190, id="mainSkin"),
        node("Name", [rt((0, 330), (560, 80)), txt("", 52, "#FFFFFF")], id="heroName"),
        node("Firework", [rt((0, 40), (10, 10)), {"type": "UiBurst", "fields": {}}], id="firework"),
        node("BtnUnlock", [rt((0, -310), (460, 120)), img("#3BB273", radius=50, ray=True, outlineWidth=6, outlineColor="#FFFFFF"),
                           {"type": "UIButton", "fields": {}}], [
            node("Label", [rt((0, 0), (0, 0), stretch=True), txt("", 50)], id="txtPrice")], id="btnUnlock"),
    ])
    ctrl = {"type": "CharacterShopCtrl", "fields": {
        "_config": "catalogues/characters.json", "_prfSkin": {"ref": "slotTemplate"},
        "_btnQuerySkin": [{"ref": "tab%d" % i} for i in range(4)], "_mainSkin": {"ref": "mainSkin"},
        "_txtPrice": {"ref": "txtPrice"}, "_btnUnlock": {"ref": "btnUnlock"}, "_fxFirework": {"ref": "firework"},
        "_txtName": {"ref": "heroName"}}}
    return node("Shop", [rt((0, 0), (0, 0), stretch=True), ctrl], [grid] + covers + tabs + [preview], id="shopPage")


def hero_label(row):
    kind, price = row["TypeOpen"], row["Price"]
    return {"Coin": "%d <sprite=3>" % price, "Ads": "0 / %d" % price, "Spin": "抽奖获得", "Daily_Reward": "奖励获得",
            "Level": "解锁于 lv.%d" % price}.get(kind, "SELECT")


def heroes_page(rows):
    """The hand-placed hero panel: entry i is hero number i."""
    cols, cw, ch, gap, pad = 7, 220, 280, 18, 16
    entries = []
    for i, row in enumerate(rows):
        r, c = divmod(i, cols)
        top, bottom = KIND_BG.get(row["TypeOpen"], KIND_BG["Other"])
        tint = "#FF6500" if row["TypeHero"] == "Default" else None
        entries.append(node("Hero%d" % i, [
            rt((pad + c * (cw + gap), -pad - r * (ch + gap)), (cw, ch), anchor=(0, 1), pivot=(0, 1)),
            img("#FFFFFF", radius=28, ray=True, useGradient=True, gradientTop=top, gradientBottom=bottom),
            {"type": "UIButton", "fields": {}},
            {"type": "HeroItem", "fields": {"_skeleton": {"ref": "hf%d" % i}, "_txtPrice": {"ref": "hp%d" % i},
                                             "_icAds": {"ref": "ha%d" % i}, "_objFrame": {"ref": "hs%d" % i},
                                             "_objLock": {"ref": "hl%d" % i},
                                             "_typeUnlock": row["TypeOpen"], "_heroType": row["TypeHero"],
                                             "_numberUnlock": row["Price"]}},
        ], [
            node("Frame", [rt((0, 0), (18, 18), stretch=True), img("#00000000", radius=34, outlineWidth=10, outlineColor=GOLD)],
                 id="hs%d" % i, active=False),
            figure("Figure", (0, -90), (200, 190), "Skin%d" % (i + 2), 74, color=tint, id="hf%d" % i),
            node("Name", [rt((0, 112), (210, 44)), txt(row["HeroName"], 28, "#FFFFFF")]),
            node("Lock", [rt((cw / 2 - 34, ch / 2 - 70), (52, 52)), img("#1B1D2BCC", "Ellipse")], [
                node("Icon", [rt((0, 0), (-16, -16), stretch=True), img("#FFFFFF", "Icon", icon=2)])],
                 id="hl%d" % i, active=row["TypeOpen"] not in ("Free", "Premium")),
            node("PriceBar", [rt((0, -112), (204, 50)), img("#1B1D2B99", radius=25)], [
                node("Price", [rt((0, 0), (-16, -6), stretch=True), fit(txt(hero_label(row), 70, "#FFFFFF"), 70)], id="hp%d" % i),
                node("IcAds", [rt((78, 30), (44, 44)), img("#FFFFFF", "Icon", icon=4)], id="ha%d" % i, active=False)]),
        ]))
    n_rows = (len(rows) + cols - 1) // cols
    height = 2 * pad + n_rows * ch + (n_rows - 1) * gap
    width = 2 * pad + cols * cw + (cols - 1) * gap
    grid = node("Viewport", [rt((0, -60), (width, 780)), img("#FFFFFF00", "Box", ray=True),
                             {"type": "ScrollGrid", "fields": {"_content": {"ref": "heroContainer"}, "_layout": False,
                                                                "_contentHeight": height}}], [
        node("Entries", [rt((0, 0), (width, height), anchor=(0.5, 1), pivot=(0.5, 1))], entries, id="heroContainer"),
    ])
    covers = [
        node("CoverTop", [rt((0, 330), (4000, 2000), pivot=(0.5, 0)), img(BG, "Box", ray=True)]),
        node("CoverBottom", [rt((0, -450), (4000, 2000), pivot=(0.5, 1)), img(BG, "Box", ray=True)]),
    ]
    ctrl = {"type": "HeroCtrl", "fields": {"_heroContainer": {"ref": "heroContainer"}, "_panel": {"ref": "panel"}}}
    return node("Heroes", [rt((0, 0), (0, 0), stretch=True), ctrl], [grid] + covers, id="heroPage", active=False)


def dump(v, ind=0):
    """JSON with short values on one line, so a diff shows what changed."""
    flat = json.dumps(v, ensure_ascii=False)
    if len(flat) + ind <= 150 or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (ind + 1)
    if isinstance(v, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(x, ind + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    return "[\n" + ",\n".join(pad + dump(x, ind + 1) for x in v) + "\n" + " " * ind + "]"


def main():
    cat = json.load(open(os.path.join(ROOT, "content/catalogues/characters.json")))["fields"]["TotalSkins"]
    rows = sorted(cat, key=lambda r: r["Id"])
    assert [r["Id"] for r in rows] == list(range(len(rows))), "catalogue ids must be the hero numbers 0..n-1"

    # The two page buttons are a tab group: the page on show has the gold
    # button, whichever way it was reached.
    page_switch = [
        button("BtnShop", (-130, -70), (300, 96), GOLD, "商店 SHOP", 40, INK, anchor=(0.5, 1), pivot=(0.5, 0.5),
               id="btnShopPage"),
        button("BtnHeroList", (190, -70), (300, 96), PAGE_OFF, "英雄 HEROES", 40, INK, anchor=(0.5, 1), pivot=(0.5, 0.5),
               id="btnHeroPage"),
    ]
    pages = {"type": "TabGroup", "fields": {
        "tabs": [{"ref": "btnShopPage"}, {"ref": "btnHeroPage"}], "pages": [{"ref": "shopPage"}, {"ref": "heroPage"}],
        "selectedColor": GOLD, "normalColor": PAGE_OFF}}
    header = [
        node("Title", [rt((-700, -70), (420, 100), anchor=(0.5, 1)), txt("英雄 Heroes", 64, "#FFFFFF")]),
        node("Coins", [rt((-120, -70), (300, 90), anchor=(1, 1), pivot=(1, 0.5)), img("#1B1D2BAA", radius=45)], [
            node("Label", [rt((0, 0), (0, 0), stretch=True), txt("<sprite=3> 0", 50, GOLD), {"type": "CoinLabel", "fields": {}}])]),
        button("BtnBack", (-24, -70), (96, 96), "#EF476F", "✕", 52, anchor=(1, 1), pivot=(1, 0.5),
               on_click=[{"target": "heroPage", "component": "HeroCtrl", "method": "OnBackToMenu"}]),
    ]
    panel = node("Panel", [rt((0, 0), (0, 0), stretch=True), img(BG, "Box", ray=True), {"type": "FrontPanel", "fields": {}},
                           pages],
                 [shop_page(rows), heroes_page(rows)] + page_switch + header, id="panel", active=False)
    open_button = node("BtnHeroes", [
        rt((60, -430), (190, 190), anchor=(0, 1), pivot=(0, 1)),
        img("#9B5DE5", "RoundedBox", radius=56, ray=True, outlineWidth=8, outlineColor="#FFFFFF"),
        {"type": "UIButton", "fields": {}},
    ], [
        figure("Figure", (0, -38), (150, 130), "Skin7", 54),
        node("Label", [rt((0, -66), (190, 44)), txt("英雄", 36, "#FFFFFF")]),
    ], id="btnHeroes")
    root = node("HeroesMenu", [rt((0, 0), (0, 0), stretch=True)], [open_button, panel])
    out = {"root": root}
    path = os.path.join(ROOT, "content/prefabs/HeroesPanel.json")
    with open(path, "w") as f:
        f.write(dump(out) + "\n")

if __name__ == "__main__":
    main()
