#!/usr/bin/env python3
"""Writes the menu band: content/prefabs/Band.json (the four members with
their stages, glows and floating price buttons, and the band's two screen
buttons) and the animators it uses: animators/band_member.json (the stage a
five-step member earns), animators/band_guitar.json, animators/price_button.json
and animators/menu.json (the menu's face leaving for upgrade mode and coming
back).

Run from anywhere after changing a layout, a price or a clip:
    python3 tools/panels/band_panel.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
def key(t,v,curve=None):
    k={"time":t,"value":v}
    if curve: k["curve"]=curve
    return k
def curve(path,prop,keys): return {"path":path,"property":prop,"keys":keys}
def write(path,obj):
    open(path,'w').write(json.dumps(obj,indent=1,ensure_ascii=False)+"\n")

# ---- the floating price button ----
pb={"type":"AnimatorController",
 "parameters":[{"name":"click","type":"trigger"}],
 "defaultState":"idle",
 "states":[{"name":"idle"},{"name":"show","clip":"show"},{"name":"bob","clip":"bob"},
           {"name":"click","clip":"click"},{"name":"hide","clip":"hide"}],
 "transitions":[
   {"from":"any","to":"click","conditions":[{"trigger":"click"}],"canTransitionToSelf":True},
   {"from":"show","to":"bob","hasExitTime":True,"exitTime":1},
   {"from":"click","to":"bob","hasExitTime":True,"exitTime":1}],
 "clips":{
  "show":{"curves":[curve("Body","scale",[key(0,[0,0],"OutBack"),key(0.3,[1,1])]),
                    curve("Body","position.y",[key(0,0)])]},
  "bob":{"loop":True,"length":1.6,"curves":[curve("Body","position.y",[key(0,0,"InOutSine"),key(0.8,0.12,"InOutSine"),key(1.6,0)]),
                                          curve("Body","scale",[key(0,[1,1])])]},
  "click":{"curves":[curve("Body","scale",[key(0,[1,1],"OutQuad"),key(0.08,[0.85,0.85],"OutBack"),key(0.3,[1,1])])]},
  "hide":{"curves":[curve("Body","scale",[key(0,[1,1],"InBack"),key(0.3,[0,0])])]}
 }}
write(ROOT + '/content/animators/price_button.json',pb)

# ---- a band member's stage: podium (step 1), spotlight (step 2), glow while upgradable ----
def rest(podium,lights,glow,extra=None):
    c=[curve("Stage/Podium","scale",[key(0,[podium,podium])]),
       curve("Stage/Lights","active",[key(0,lights)]),
       curve("Glow","active",[key(0,glow)])]
    return c
def pulse():
    return [curve("Glow","scale",[key(0,[1,1],"InOutSine"),key(0.6,[1.18,1.18],"InOutSine"),key(1.2,[1,1])]),
            curve("Glow","alpha",[key(0,0.85,"InOutSine"),key(0.6,0.45,"InOutSine"),key(1.2,0.85)])]
states=[]; clips={}; trans=[]
for name,pod,lig in [("idle",0,False),("idle-1",1,False),("idle-2",1,True)]:
    states.append({"name":name,"clip":name}); clips[name]={"curves":rest(pod,lig,False)}
    h=name+"-hint"
    states.append({"name":h,"clip":h}); clips[h]={"loop":True,"length":1.2,"curves":rest(pod,lig,True)+pulse()}
    trans.append({"from":name,"to":h,"conditions":[{"bool":"hint","equals":True}]})
    trans.append({"from":h,"to":name,"conditions":[{"bool":"hint","equals":False}]})
# step 1: the podium rolls in
states.append({"name":"open-1","clip":"open-1"})
clips["open-1"]={"curves":[curve("Stage/Podium","scale",[key(0,[0,0],"OutBack"),key(0.45,[1,1])]),
                           curve("Stage/Lights","active",[key(0,False)]),
                           curve("Glow","active",[key(0,False)]),
                           curve("Stage/Confetti","active",[key(0,True),key(0.9,False)]),
                           curve("Stage/Confetti","scale",[key(0,[0.3,0.3],"OutQuad"),key(0.6,[1.3,1.3])])]}
trans.append({"from":"open-1","to":"idle-1","hasExitTime":True,"exitTime":1})
# step 2: the spotlight swings on
states.append({"name":"open-2","clip":"open-2"})
clips["open-2"]={"curves":[curve("Stage/Podium","scale",[key(0,[1,1])]),
                           curve("Stage/Lights","active",[key(0,True)]),
                           curve("Stage/Lights","scale",[key(0,[0.2,1],"OutBack"),key(0.4,[1,1])]),
                           curve("Stage/Lights/Beam","alpha",[key(0,0,"OutQuad"),key(0.15,1),key(0.25,0.5),key(0.35,1)]),
                           curve("Glow","active",[key(0,False)]),
                           curve("Stage/Confetti","active",[key(0,True),key(0.9,False)]),
                           curve("Stage/Confetti","scale",[key(0,[0.3,0.3],"OutQuad"),key(0.6,[1.3,1.3])])]}
trans.append({"from":"open-2","to":"idle-2","hasExitTime":True,"exitTime":1})
# steps 3 and 4: the instrument came in; the lights flash to the beat, then rest
for name in ("hint-4","hint-5"):
    states.append({"name":name,"clip":name})
    clips[name]={"length":1.0,"curves":[curve("Stage/Podium","scale",[key(0,[1,1])]),
                           curve("Stage/Lights","active",[key(0,True)]),
                           curve("Stage/Lights","scale",[key(0,[1,1])]),
                           curve("Stage/Lights/Beam","alpha",[key(0,1),key(0.25,0.35),key(0.5,1),key(0.75,0.35),key(1.0,1)]),
                           curve("Glow","active",[key(0,False)]),
                           curve("Stage/Confetti","active",[key(0,True),key(1.0,False)]),
                           curve("Stage/Confetti","scale",[key(0,[0.3,0.3],"OutQuad"),key(0.7,[1.5,1.5])])]}
    trans.append({"from":name,"to":"idle-2","hasExitTime":True,"exitTime":1})
for s in list(clips):
    # lights come back at full strength in every rest state
    if s.startswith("idle"):
        clips[s]["curves"].append(curve("Stage/Lights/Beam","alpha",[key(0,1)]))
        clips[s]["curves"].append(curve("Stage/Lights","scale",[key(0,[1,1])]))
        clips[s]["curves"].append(curve("Stage/Confetti","active",[key(0,False)]))
bm={"type":"AnimatorController","parameters":[{"name":"hint","type":"bool","default":False}],
    "defaultState":"idle","states":states,"transitions":trans,"clips":clips}
write(ROOT + '/content/animators/band_member.json',bm)

# ---- the menu's face: leaves for upgrade mode, comes back after ----
items=["Title","GoShadow","BtnGo","Settings/BtnSettings","Pets/BtnPets","HeroesMenu/BtnHeroes","DailyBonus/BtnDaily","Roulette/BtnRoulette"]
def face(active,scale):
    out=[]
    for p in items:
        out.append(curve(p,"active",[key(0,active)]))
        out.append(curve(p,"scale",[key(0,[scale,scale])]))
    return out
hide=[];show=[]
for i,p in enumerate(items):
    d=0.03*i
    hide.append(curve(p,"scale",[key(d,[1,1],"InBack"),key(d+0.25,[0,0])]))
    hide.append(curve(p,"active",[key(0,True),key(0.5,False)]))
    show.append(curve(p,"active",[key(0,True)]))
    show.append(curve(p,"scale",[key(0,[0,0]),key(d,[0,0],"OutBack"),key(d+0.3,[1,1])]))
menu={"type":"AnimatorController","parameters":[],"defaultState":"idle",
 "states":[{"name":"idle","clip":"idle"},{"name":"show","clip":"show"},{"name":"hide","clip":"hide"}],
 "transitions":[],
 "clips":{"idle":{"curves":face(True,1)},"show":{"curves":show},"hide":{"curves":hide}}}
write(ROOT + '/content/animators/menu.json',menu)

# ---- a guitarist: only the glow while it can join ----
g={"type":"AnimatorController","parameters":[{"name":"hint","type":"bool","default":False}],
   "defaultState":"idle",
   "states":[{"name":"idle","clip":"idle"},{"name":"idle-hint","clip":"idle-hint"}],
   "transitions":[{"from":"idle","to":"idle-hint","conditions":[{"bool":"hint","equals":True}]},
                  {"from":"idle-hint","to":"idle","conditions":[{"bool":"hint","equals":False}]}],
   "clips":{"idle":{"curves":[curve("Glow","active",[key(0,False)])]},
            "idle-hint":{"loop":True,"length":1.2,"curves":[curve("Glow","active",[key(0,True)])]+pulse()}}}
write(ROOT + '/content/animators/band_guitar.json',g)

def rt(anchor, pivot, pos, size, amax=None):
    return {"type":"RectTransform","fields":{"anchorMin":anchor,"anchorMax":amax or anchor,"pivot":pivot,"anchoredPosition":pos,"sizeDelta":size}}
def img(color, shape="RoundedBox", **kw):
    f={"color":color,"shape":shape}; f.update(kw); return {"type":"Image","fields":f}
def sprite(shape,size,fill,order,**kw):
    f={"shape":shape,"size":size,"fillColor":fill,"sortingLayer":"Default","orderInLayer":order}; f.update(kw)
    return {"type":"SpriteRenderer","fields":f}
def text(t,size,color,order,align="MiddleCenter",bold=True):
    return {"type":"TextMesh","fields":{"text":t,"fontSize":size,"color":color,"alignment":align,"bold":bold,"sortingLayer":"Default","orderInLayer":order}}

# the four figures' colours (InitSkinIntro tints them)
RED="Red"; CYAN="Cyan"; YELLOW="Yellow"; GREEN="Green"

def price(idp):
    return {"name":"Price","id":idp,"active":False,"transform":{"position":[0,3.05]},
     "components":[{"type":"Animator","fields":{"controller":"animators/price_button.json"}},
                   {"type":"BoxCollider2D","fields":{"size":[1.36,0.58],"isTrigger":True}},
                   {"type":"ColliderButton","fields":{"_icAds":{"ref":idp+"Ads"},"_txtPrice":{"ref":idp+"Text"}}}],
     "children":[{"name":"Body","children":[
        {"name":"Shadow","transform":{"position":[0.04,-0.06]},"components":[sprite("RoundedBox",[1.36,0.58],"#1B1D2B",60,cornerRadius=0.29,color="#FFFFFF55")]},
        {"name":"Bubble","components":[sprite("RoundedBox",[1.36,0.58],"#FFB627",61,cornerRadius=0.29,outlineWidth=0.06,outlineColor="#FFFFFF",useGradient=True,gradientTop="#FFD166",gradientBottom="#FFB627")]},
        {"name":"Tail","transform":{"position":[0,-0.36]},"components":[sprite("Polygon",[1,1],"#FFB627",61,points=[[-0.14,0.06],[0.14,0.06],[0,-0.12]])]},
        {"name":"Ads","id":idp+"Ads","transform":{"position":[-0.44,0.01]},"components":[text("<sprite=4>",0.3,"#FFFFFF",63)]},
        {"name":"Text","id":idp+"Text","transform":{"position":[0.13,0.0]},"components":[text("",0.26,"#2B2D42",63)]}
     ]}]}

def stage(prefix, podium_color):
    # the stage a five-step member earns: a podium (step 1) and a spotlight (step 2)
    return {"name":"Stage","children":[
      {"name":"Lights","active":False,"transform":{"position":[0,0]},"children":[
         {"name":"Beam","transform":{"position":[0,1.9]},"components":[sprite("Polygon",[1,1],"#FFF3B0",8,points=[[-0.16,1.9],[0.16,1.9],[0.68,-1.6],[-0.68,-1.6]],color="#FFFFFF66")]},
         {"name":"Lamp","transform":{"position":[0,3.85]},"components":[sprite("RoundedBox",[0.46,0.3],"#2B2D42",9,cornerRadius=0.08)]},
         {"name":"Bulb","transform":{"position":[0,3.68]},"components":[sprite("Circle",[0.22,0.22],"#FFF3B0",10)]}]},
      {"name":"Podium","transform":{"position":[0,0.0],"scale":[0,0,1]},"children":[
         {"name":"Top","transform":{"position":[0,0.09]},"components":[sprite("RoundedBox",[1.45,0.2],podium_color,32,cornerRadius=0.06,outlineWidth=0.04,outlineColor="#2B2D42")]},
         {"name":"Front","transform":{"position":[0,-0.07]},"components":[sprite("Box",[1.33,0.16],"#8C5A3C",31)]},
         {"name":"Stars","transform":{"position":[0,-0.07]},"components":[text("★ ★ ★",0.14,"#FFD166",33,bold=False)]}]},
      {"name":"Confetti","active":False,"transform":{"position":[0,1.2]},"children":[
         {"name":"C1","transform":{"position":[-0.7,0.6]},"components":[sprite("Circle",[0.14,0.14],"#FF5A5F",40)]},
         {"name":"C2","transform":{"position":[0.7,0.7]},"components":[sprite("Circle",[0.12,0.12],"#2EC4B6",40)]},
         {"name":"C3","transform":{"position":[-0.4,1.2]},"components":[sprite("Box",[0.12,0.12],"#FFD166",40)]},
         {"name":"C4","transform":{"position":[0.45,1.25]},"components":[sprite("Box",[0.1,0.16],"#9B5DE5",40)]},
         {"name":"C5","transform":{"position":[0,1.5]},"components":[sprite("Circle",[0.1,0.1],"#FFFFFF",40)]},
         {"name":"C6","transform":{"position":[-0.9,1.0]},"components":[sprite("Box",[0.08,0.14],"#4A90E2",40)]},
         {"name":"C7","transform":{"position":[0.95,1.05]},"components":[sprite("Circle",[0.1,0.1],"#FFB627",40)]}]}]}

def glow(color):
    return {"name":"Glow","active":False,"transform":{"position":[0,0.05]},
            "components":[sprite("Circle",[1.5,0.4],color,7,color="#FFFFFFD9")]}

# Members draw over the menu runner (30), which walks past them to its portal.
def member(name, cls, idp, x, color, unlocks, animator, has_stage, glowc, podc="#C0392B"):
    children=[]
    if has_stage: children.append(stage(idp,podc))
    children.append(glow(glowc))
    children.append({"name":"Figure","id":idp+"Figure","transform":{"scale":[0.82,0.82,1]},
        "components":[{"type":"SkeletonAnimation","fields":{"skeletonData":"skeletons/stickman.json","animationName":"Menu Movement/Idle1","loop":True,"sortingLayer":"Default","orderInLayer":34}},
                      {"type":"InitSkinIntro","fields":{"_mySkin":color}}]})
    children.append(price(idp+"Price"))
    return {"name":name,"id":idp,"transform":{"position":[x,0]},
     "components":[{"type":"Animator","fields":{"controller":animator}},
                   {"type":cls,"fields":{"_skeleton":{"ref":idp+"Figure"},"_animUpgrade":{"ref":idp},"_unlocks":unlocks,"_btnUpgrade":{"ref":idp+"Price"}}}],
     "children":children}

def U(t,p=0): return {"Type":t,"Price":p}
red=member("Red","RedUpgrade","red",2.1,RED,[U("Coin",200),U("Ads"),U("Coin",500),U("Ads"),U("Coin",1200)],"animators/band_member.json",True,"#FF8A80","#E63946")
yellow=member("Yellow","YellowUpgrade","yellow",3.7,YELLOW,[U("Ads"),U("Coin",300),U("Ads"),U("Coin",800),U("Ads")],"animators/band_member.json",True,"#FFE066","#F4A300")
cyan=member("Cyan","CyanUpgrade","cyan",5.25,CYAN,[U("Ads")],"animators/band_guitar.json",False,"#9BE7FF")
green=member("Green","GreenUpgrade","green",6.8,GREEN,[U("Ads")],"animators/band_guitar.json",False,"#B9F6CA")

# the band's two screen buttons, under the menu's own canvas (sorting -1), so
# open panels cover them
note=[{"name":"Head","components":[rt([0.5,0.5],[0.5,0.5],[-14,-22],[46,34]),img("#FFFFFF","Ellipse",raycastTarget=False)]},
      {"name":"Stem","components":[rt([0.5,0.5],[0.5,0.5],[6,12],[9,72]),img("#FFFFFF","Box",raycastTarget=False)]},
      {"name":"Head2","components":[rt([0.5,0.5],[0.5,0.5],[40,-10],[46,34]),img("#FFFFFF","Ellipse",raycastTarget=False)]},
      {"name":"Stem2","components":[rt([0.5,0.5],[0.5,0.5],[60,24],[9,72]),img("#FFFFFF","Box",raycastTarget=False)]},
      {"name":"Beam","components":[rt([0.5,0.5],[0.5,0.5],[33,54],[63,14]),img("#FFFFFF","Box",raycastTarget=False)]}]
btn_band={"name":"BtnBand","id":"btnBand","components":[
    rt([0,1],[0,1],[60,-640],[190,190]),
    img("#FF7F50","RoundedBox",cornerRadius=56,outlineWidth=8,outlineColor="#FFFFFF",useGradient=True,gradientTop="#FF9F68",gradientBottom="#F3564A"),
    {"type":"UIButton","fields":{}}],
  "children":[{"name":"Icon","components":[rt([0.5,0.5],[0.5,0.5],[-20,16],[120,110])],"children":note},
              {"name":"Label","components":[rt([0.5,0.5],[0.5,0.5],[0,-66],[190,44]),{"type":"Text","fields":{"text":"乐队","fontSize":36,"color":"#FFFFFF","bold":True,"alignment":"MiddleCenter","raycastTarget":False}}]}]}
btn_close={"name":"BtnClose","id":"btnBandClose","active":False,"components":[
    rt([0.5,0],[0.5,0],[0,70],[460,150]),
    img("#2EB86E","RoundedBox",cornerRadius=75,outlineWidth=10,outlineColor="#FFFFFF"),
    {"type":"UIButton","fields":{}},
    {"type":"InputBinding","fields":{"keys":["Escape"],"buttons":["East"]}}],
  "children":[{"name":"Label","components":[rt([0,0],[0.5,0.5],[0,0],[0,0],[1,1]),{"type":"Text","fields":{"text":"<sprite=9> 完成  DONE","fontSize":60,"color":"#FFFFFF","bold":True,"alignment":"MiddleCenter","raycastTarget":False}}]}]}
# Under the banner strip at the top of the screen, whatever its height: on a
# 4:3 screen a caption tied to the done button would stand over the house.
caption={"name":"Caption","id":"bandCaption","active":False,"components":[rt([0.5,1],[0.5,1],[0,-150],[1100,70]),{"type":"Text","fields":{"text":"点价格，组建你的乐队！  Tap a price to grow your band","fontSize":40,"color":"#2B2D42","bold":True,"alignment":"MiddleCenter","raycastTarget":False}}]}
canvas={"name":"BandCanvas","components":[
    {"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0.5,0.5],"anchoredPosition":[0,0],"sizeDelta":[0,0]}},
    {"type":"Canvas","fields":{"sortingOrder":-1}}],
  "children":[btn_band,btn_close,caption]}

root={"name":"Band","components":[{"type":"UpgradeCtrl","fields":{
        "_btnUpgrade":{"ref":"btnBand"},"_btnClose":{"ref":"btnBandClose"},"_caption":{"ref":"bandCaption"},
        "_listUpgrade":[{"ref":"red"},{"ref":"yellow"},{"ref":"cyan"},{"ref":"green"}]}}],
      "children":[red,yellow,cyan,green,canvas]}
open(ROOT + '/content/prefabs/Band.json','w').write(json.dumps({"root":root},indent=1,ensure_ascii=False)+"\n")
