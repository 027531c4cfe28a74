#!/usr/bin/env python3
"""Writes the two prize panels of the first scene:

content/prefabs/RoulettePanel.json  the menu's roulette button (with the
    free-spin dot) and the roulette panel: the wheel (a rigid body on its own
    physics layer), its eight segments, the pointer, the spin button and the
    two prize panels it shows.
content/prefabs/BestPrizePanel.json  the best-prize panel of gift boxes that
    the end of a level shows from time to time, on its own canvas.

The wheel's segments must match RouletteCtrl::PrizeAt: a wheel resting at
angle a (counter-clockwise) has the segment centred a degrees clockwise from
its top under the pointer.

Run from the repository root after changing the layout:
    python3 tools/panels/prize_panels.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from heroes_panel import ROOT, INK, GOLD, rt, img, txt, fit, node, figure, button, dump  # noqa: E402

BG = "#23263A"
WHEEL = 700            # the wheel's diameter, canvas units
WHEEL_MASS = 1.0
WHEEL_DRAG = 2.0       # angular drag: a push of 1000 to 2000 turns it 3 to 6 times in about 4 s
ICON_COIN, ICON_ADS, ICON_GIFT, ICON_STAR, ICON_HEART, ICON_ARROW = 3, 4, 5, 1, 0, 11

# Clockwise from the wheel's top, 45 degrees apart: what each segment pays
# (coins, or "hero" / "pet") and its colours.
SEGMENTS = [
    (100, "#FFC928"), ("pet", "#2EC4B6"), (300, "#FF8C42"), ("hero", "#9B5DE5"),
    (250, "#FFC928"), ("pet", "#2EC4B6"), (200, "#FF8C42"), ("hero", "#9B5DE5"),
]


def segment(i, prize, color):
    centre = i * 45
    wedge = node("Seg%d" % i, [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                              "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
        img(color, "Ellipse", fillMethod="Radial360", fillAmount=0.125, fillOrigin=0, fillClockwise=True,
            outlineWidth=4, outlineColor="#FFFFFF"),
    ], transform={"rotation": -(centre - 22.5)})
    r = WHEEL * 0.32
    pos = (round(r * math.sin(math.radians(centre)), 1), round(r * math.cos(math.radians(centre)), 1))
    if isinstance(prize, int):
        icon, label, ink = ICON_COIN, str(prize), INK
    else:
        icon, label, ink = (ICON_STAR, "皮肤", "#FFFFFF") if prize == "hero" else (ICON_HEART, "宠物", "#FFFFFF")
    mark = node("Prize%d" % i, [rt(pos, (150, 170))], [
        node("Icon", [rt((0, 30), (84, 84)), img("#FFFFFF", "Icon", icon=icon)]),
        node("Label", [rt((0, -50), (150, 56)), txt(label, 44, ink)]),
    ], transform={"rotation": -centre})
    return wedge, mark


def wheel():
    wedges, marks = zip(*[segment(i, p, c) for i, (p, c) in enumerate(SEGMENTS)])
    hub = node("Hub", [rt((0, 0), (130, 130)), img(GOLD, "Ellipse", outlineWidth=8, outlineColor="#FFFFFF")], [
        node("Icon", [rt((0, 0), (70, 70)), img("#FFFFFF", "Icon", icon=ICON_GIFT)])])
    body = node("Wheel", [
        rt((0, 0), (WHEEL, WHEEL)),
        img("#FFFFFF", "Ellipse"),
        {"type": "Rigidbody2D", "fields": {"mass": WHEEL_MASS, "gravityScale": 0, "angularDrag": WHEEL_DRAG,
                                            "constraints": 3}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}},
    ], list(wedges) + list(marks) + [hub], id="wheel", layer="Wheel")
    lights = [node("Light%d" % k, [rt((round((WHEEL / 2 + 28) * math.sin(math.radians(k * 22.5)), 1),
                                          round((WHEEL / 2 + 28) * math.cos(math.radians(k * 22.5)), 1)), (22, 22)),
                                      img("#FFFFFF" if k % 2 else "#FFE08A", "Ellipse")]) for k in range(16)]
    rim = node("Rim", [rt((0, 0), (WHEEL + 100, WHEEL + 100)), img("#E0A100", "Ellipse", useGradient=True,
                                                                  gradientTop="#FFE08A", gradientBottom="#C98A00",
                                                                  outlineWidth=8, outlineColor="#FFFFFF")], lights)
    pointer = node("Pointer", [rt((0, WHEEL / 2 + 10), (110, 130)), img("#EF476F", "Icon", icon=ICON_ARROW)],
                   transform={"rotation": -90})
    return node("WheelFrame", [rt((-330, -30), (WHEEL + 100, WHEEL + 100))], [rim, body, pointer])


def prize_card(name, ident, children, close_target):
    return node(name, [rt((0, 0), (0, 0), stretch=True), img("#000000A6", "Box", ray=True)], [
        node("Card", [rt((0, 0), (760, 640)), img("#FFFFFF", radius=48, useGradient=True, gradientTop="#4B5285",
                                                 gradientBottom="#2E3355", outlineWidth=8, outlineColor=GOLD)],
             [node("Rays", [rt((0, 90), (460, 460)), img("#8EA2FF40", "Ellipse")])]),
    ] + children + [
        button("BtnOk", (0, -230), (360, 110), "#3BB273", "好的 OK", 46,
               on_click=[{"target": close_target, "method": "SetActive", "arg": False}]),
    ], id=ident, active=False)


def roulette():
    coin_prize = prize_card("CoinPrize", "coinPrize", [
        node("Title", [rt((0, 240), (700, 80)), txt("恭喜！ You won", 52, GOLD)]),
        node("Icon", [rt((0, 70), (200, 200)), img("#FFFFFF", "Icon", icon=ICON_COIN)]),
        node("TxtCoin", [rt((0, -80), (500, 110)), txt("100", 96, "#FFFFFF")], id="txtCoinReward"),
    ], "coinPrize")
    special_prize = prize_card("SpecialPrize", "specialPrize", [
        node("Title", [rt((0, 240), (700, 80)), txt("你已获得一个新皮肤 !", 48, GOLD)], id="txtRewardSpecial"),
        figure("Hero", (0, -150), (360, 380), "Skin4", 170, id="skelHero"),  # feet clear of the OK button
        node("Pet", [rt((0, -250), (420, 360), pivot=(0.5, 0.0)),
                     {"type": "SkeletonGraphic", "fields": {"skeletonData": "skeletons/pets.json", "initialSkinName": "bee",
                                                            "animationName": "Bee/Action", "loop": True, "scale": 380,
                                                            "useUnscaledTime": True, "raycastTarget": False}}],
             id="skelPet"),
    ], "specialPrize")

    spin_button = node("BtnSpin", [rt((520, -250), (520, 150)), img("#3BB273", radius=60, ray=True, outlineWidth=8,
                                                                   outlineColor="#FFFFFF"),
                                   {"type": "UIButton", "fields": {}}], [
        node("IcAds", [rt((-190, 0), (84, 84)), img("#FFFFFF", "Icon", icon=ICON_ADS)], id="icAds", active=False),
        node("Label", [rt((30, 0), (380, 120)), fit(txt("免费皮肤", 60, "#FFFFFF"), 60)], id="txtSpin"),
    ], id="btnSpin")
    side = [
        node("Title", [rt((520, 300), (700, 110)), txt("幸运转盘", 84, GOLD)]),
        node("Subtitle", [rt((520, 215), (700, 60)), txt("Lucky Wheel", 44, "#FFFFFF")]),
        node("Hint", [rt((520, 60), (700, 150)),
                      txt("每三小时免费转一次\n转到 <color=#FFC928>皮肤</color> 或 <color=#2EC4B6>宠物</color> 即可获得！", 38,
                          "#D9DCF0", bold=False)]),
        node("Coins", [rt((520, -80), (320, 90)), img("#1B1D2BAA", radius=45)], [
            node("Label", [rt((0, 0), (0, 0), stretch=True), txt("<sprite=3> 0", 50, GOLD), {"type": "CoinLabel", "fields": {}}])]),
        node("TxtNextTime", [rt((520, -370), (700, 70)), txt("", 40, "#FFFFFF")], id="txtNextTime"),
        spin_button,
    ]
    ctrl = {"type": "RouletteCtrl", "fields": {
        "_spinContainer": {"ref": "wheel"}, "_txtNextTime": {"ref": "txtNextTime"}, "_txtSpin": {"ref": "txtSpin"},
        "_txtCoinReward": {"ref": "txtCoinReward"}, "_btnSpin": {"ref": "btnSpin"}, "_icAds": {"ref": "icAds"},
        "_rigidSpin": {"ref": "wheel"}, "_pnRewardCoin": {"ref": "coinPrize"}, "_fxConfety": {"ref": "confetti"},
        "_skelHero": {"ref": "skelHero"}, "_skelPet": {"ref": "skelPet"}, "_txtRewardSpecial": {"ref": "txtRewardSpecial"},
        "_checkNotice": {"ref": "btnRoulette"}, "_myAnim": {"ref": "roulettePanel"}}}
    panel = node("RoulettePanel", [
        rt((0, 0), (0, 0), stretch=True),
        {"type": "Animator", "fields": {"controller": "animators/roulette.json"}},
        {"type": "FrontPanel", "fields": {}},
        ctrl,
    ], [
        node("Dim", [rt((0, 0), (0, 0), stretch=True), img("#0B0D18CC", "Box", ray=True)]),
        node("Panel", [rt((0, 0), (1760, 1000)), img(BG, radius=56, ray=True, outlineWidth=8, outlineColor="#FFFFFF30")],
             [wheel()] + side + [
                 button("BtnClose", (-20, -20), (100, 100), "#EF476F", "✕", 52, anchor=(1, 1), pivot=(1, 1),
                        on_click=[{"target": "roulettePanel", "component": "RouletteCtrl", "method": "OnClickHide"}])]),
        coin_prize,
        special_prize,
        node("Confetti", [rt((0, 120), (10, 10)), {"type": "UiBurst", "fields": {"_count": 90}}], id="confetti"),
    ], id="roulettePanel", active=False)

    # The menu's button: a small wheel of the same colours, and the free-spin dot.
    mini = [node("Seg%d" % i, [rt((0, 0), (0, 0), stretch=True),
                               img(c, "Ellipse", fillMethod="Radial360", fillAmount=0.125, fillClockwise=True)],
                 transform={"rotation": -(i * 45 - 22.5)}) for i, (_, c) in enumerate(SEGMENTS)]
    open_button = node("BtnRoulette", [
        rt((-32, -400), (170, 170), anchor=(1, 1), pivot=(1, 1)),
        img("#3D7BF7", "Ellipse", ray=True, outlineWidth=8, outlineColor="#FFFFFF"),
        {"type": "UIButton", "fields": {"onClick": [{"target": "roulettePanel", "method": "SetActive", "arg": True}]}},
        {"type": "CheckNoticeReward", "fields": {"_noticeSpin": {"ref": "spinNotice"}}},
    ], [
        node("Mini", [rt((0, 16), (104, 104))], mini + [
            node("Hub", [rt((0, 0), (26, 26)), img("#FFFFFF", "Ellipse")])]),
        node("Label", [rt((0, -52), (150, 44)), txt("转盘", 34, "#FFFFFF")]),
        node("Notice", [rt((-6, -6), (44, 44), anchor=(1, 1), pivot=(1, 1)),
                        img("#EF233C", "Ellipse", outlineWidth=4, outlineColor="#FFFFFF")], id="spinNotice", active=False),
    ], id="btnRoulette")
    return {"root": node("Roulette", [rt((0, 0), (0, 0), stretch=True)], [open_button, panel])}


def best_prize(boxes=3):
    items = []
    for i in range(boxes):
        x = (i - (boxes - 1) / 2) * 420
        p = "b%d" % i
        items.append(node("Box%d" % (i + 1), [
            rt((x, -20), (360, 470)),
            {"type": "PrizeItem", "fields": {"_animGift": {"ref": p + "gift"}, "_txtCoinReward": {"ref": p + "coin"},
                                              "_skelSkin": {"ref": p + "hero"}, "_btnClaim": {"ref": p + "claim"},
                                              "_fxConfety": {"ref": p + "fx"}}},
        ], [
            node("Card", [rt((0, 30), (340, 380)), img("#FFFFFF", radius=40, useGradient=True, gradientTop="#4B5285",
                                                      gradientBottom="#2E3355", outlineWidth=6, outlineColor="#FFFFFF40")]),
            node("Gift", [rt((0, 50), (240, 240)), img("#FFFFFF", "Icon", icon=ICON_GIFT),
                          {"type": "Animator", "fields": {"controller": "animators/gift.json"}}], id=p + "gift"),
            node("CoinResult", [rt((0, 60), (300, 300))], [
                node("Icon", [rt((0, 40), (150, 150)), img("#FFFFFF", "Icon", icon=ICON_COIN)]),
                node("TxtCoin", [rt((0, -80), (300, 90)), txt("0", 72, GOLD)], id=p + "coin"),
            ], active=False),
            figure("Hero", (0, -120), (300, 330), "Skin3", 130, id=p + "hero", active=False),
            node("BtnClaim", [rt((0, -200), (300, 100)), img("#3BB273", radius=44, ray=True, outlineWidth=6,
                                                            outlineColor="#FFFFFF"), {"type": "UIButton", "fields": {}}], [
                node("AdsIcon", [rt((-100, 0), (64, 64)), img("#FFFFFF", "Icon", icon=ICON_ADS)], active=False),
                node("Label", [rt((24, 0), (190, 90)), txt("Claim", 46, "#FFFFFF")]),
                node("AdsTag", [rt((130, 44), (70, 40)), img("#FFC928", radius=16)], [
                    node("Label", [rt((0, 0), (0, 0), stretch=True), txt("AD", 26, INK)])], active=False),
            ], id=p + "claim"),
            node("Confetti", [rt((0, 60), (10, 10)), {"type": "UiBurst", "fields": {"_count": 40}}], id=p + "fx"),
        ], id=p))
    panel = node("BestPrize", [
        rt((0, 0), (0, 0), stretch=True),
        {"type": "BestPrizeCtrl", "fields": {"_lisPrize": [{"ref": "b%d" % i} for i in range(boxes)]}},
    ], [
        node("Dim", [rt((0, 0), (0, 0), stretch=True), img("#0B0D18D9", "Box", ray=True)]),
        node("Window", [rt((0, 0), (1440, 900)), img(BG, radius=56, ray=True, outlineWidth=8, outlineColor=GOLD)], [
            node("Title", [rt((0, 370), (1000, 100)), txt("幸运礼盒 Best Prize", 72, GOLD)]),
            node("Hint", [rt((0, 295), (1000, 60)), txt("免费打开一个礼盒！  Open one box for free!", 38, "#D9DCF0", bold=False)]),
        ] + items + [
            button("BtnContinue", (0, -375), (420, 100), GOLD, "继续 Continue", 44, INK,
                   on_click=[{"target": "bestPrize", "method": "SetActive", "arg": False}]),
        ]),
    ], id="bestPrize", active=False)
    return {"root": node("BestPrizeCanvas", [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                              "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
        {"type": "Canvas", "fields": {"sortingOrder": 25}}], [panel])}


def main():
    for name, tree in (("RoulettePanel", roulette()), ("BestPrizePanel", best_prize())):
        with open(os.path.join(ROOT, "content/prefabs/%s.json" % name), "w") as f:
            f.write(dump(tree) + "\n")


if __name__ == "__main__":
    main()
