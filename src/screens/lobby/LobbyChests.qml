import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The two chests of the lobby, side by side above the bottom bar: the weekly chest with its countdown
// on the left, the elite chest with its five stars on the right, each chest at the inner end of its
// board; and the reward popup of each.
Node {
    name: "LobbyChests"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    // A chest board: a walnut pill framed in gold.
    component ChestBoard: Node {
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 316)
        sizeDelta: Qt.point(500, 118)
        PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.9); radius: 59; outlineColor: Theme.withAlpha(Theme.gold, 0.85); outlineWidth: 3; shadow: 10 }
    }

    // A chest's reward: its chest, the good news and the amount, over the families for a few seconds.
    component RewardPopup: Panel {
        id: reward
        property string chest: ""
        property string amountName: ""
        active: false
        anchoredPosition: Qt.point(0, 215)
        sizeDelta: Qt.point(760, 600)
        Node {
            anchoredPosition: Qt.point(0, 105)
            sizeDelta: Qt.point(260, 216)
            PictureItem { source: reward.chest; preserveAspect: true }
        }
        Label {
            text: "مبروك! ربحت"
            pixelSize: Theme.bodyText
            color: Theme.textLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(620, 70)
        }
        Label {
            name: reward.amountName
            text: "0 $"
            family: Theme.latinFont
            pixelSize: 84
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, -160)
            sizeDelta: Qt.point(620, 120)
        }
    }

    ChestBoard {
        name: "PNL_WeeklyChest"
        anchoredPosition: Qt.point(-272, 316)
        ButtonNode {
            name: "BTN_WeeklyChest"
            raycastTarget: true
            anchoredPosition: Qt.point(168, 10)
            sizeDelta: Qt.point(160, 134)
            PictureItem { source: "Look/WeeklyChest"; preserveAspect: true }
        }
        Label {
            text: "الصندوق الأسبوعي"
            pixelSize: Theme.smallestText
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(-74, 30)
            sizeDelta: Qt.point(320, 58)
        }
        Label {
            name: "TXT_WeeklyChestTimer"
            text: "--:--:--"
            family: Theme.latinFont
            pixelSize: 40
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(-74, -28)
            sizeDelta: Qt.point(320, 56)
        }
    }

    ChestBoard {
        name: "PNL_EliteChest"
        anchoredPosition: Qt.point(272, 316)
        ButtonNode {
            name: "BTN_EliteChest"
            raycastTarget: true
            anchoredPosition: Qt.point(-168, 10)
            sizeDelta: Qt.point(160, 134)
            PictureItem { source: "Look/EliteChest"; preserveAspect: true }

            // What the chest is, shown for a while when it is tapped before it is ready; the weekly
            // chest shows its own words in a copy of it.
            ButtonNode {
                name: "PanelPNL_EliteChestStarTrack"
                active: false
                raycastTarget: true
                anchoredPosition: Qt.point(0, -170)
                sizeDelta: Qt.point(600, 250)
                PictureItem { color: Theme.walnutDeep; gradientTo: Theme.walnutDark; radius: 30; outlineColor: Theme.gold; outlineWidth: 4; shadow: 16 }
                Label {
                    name: "PNL_EliteChestStarTracktext"
                    text: "صندوق النخبة\nاربح 5 طاولات نخبة ليمتلئ الصندوق بالنجوم، ثم افتحه."
                    pixelSize: Theme.secondaryText
                    color: Theme.textLight
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    sizeDelta: Qt.point(540, 210)
                }
            }
        }
        Node {
            name: "PNL_EliteChestStarTrack"
            anchoredPosition: Qt.point(74, 18)
            sizeDelta: Qt.point(300, 56)
            Repeater {
                model: ["IMG_EliteStar_01", "IMG_EliteStar_02", "IMG_EliteStar_03", "IMG_EliteStar_04", "IMG_EliteStar_05"]
                Node {
                    required property string modelData
                    required property int index
                    name: modelData
                    anchoredPosition: Qt.point((index - 2) * 58, 0)
                    sizeDelta: Qt.point(52, 52)
                    PictureItem { source: "Look/ChestStar"; preserveAspect: true; color: Qt.rgba(1, 0.78, 0.26, 0.22) }
                    Node {
                        name: "EliteStarFill"
                        anchorMin: Qt.point(0, 0)
                        anchorMax: Qt.point(1, 1)
                        sizeDelta: Qt.point(0, 0)
                        PictureItem { source: "Look/ChestStar"; preserveAspect: true; fillMethod: 1; fillAmount: 0 }
                    }
                }
            }
        }
        Label {
            name: "TXT_EliteChestProgress"
            text: "0 / 5"
            family: Theme.latinFont
            pixelSize: Theme.smallestText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(74, -32)
            sizeDelta: Qt.point(300, 44)
        }
    }

    RewardPopup {
        name: "PNL_ChestRewardPopup"
        title: "الصندوق الأسبوعي"
        chest: "Look/WeeklyChest"
        amountName: "TXT_ChestRewardAmount"
    }
    RewardPopup {
        name: "PNL_ChestPNL_EliteChest"
        title: "صندوق النخبة"
        chest: "Look/EliteChest"
        amountName: "TXT_ChestPNL_EliteChest"
    }
}
