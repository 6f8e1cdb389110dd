import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Over the whole lobby once the tournament's field is complete: the tables are being prepared and the
// player will be taken to one. It has no button; while it shows, the lobby behind it takes no tap.
// The lobby fits the board to the screen and swings the segment along its track.
GroupNode {
    name: "UI_TournamentPreparingPanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    component Accent: Node {
        property alias color: face.color
        PictureItem { id: face; color: Theme.goldLight; radius: 3 }
    }
    component PreparingLabel: Label {
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        sizeDelta: Qt.point(860, 86)
    }

    Node {
        name: "Backdrop"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: "#cc000000" }

        Node {
            name: "Dialog"
            sizeDelta: Qt.point(980, 780)
            PictureItem {
                color: Theme.walnut
                gradientTo: Theme.walnutDeep
                radius: Theme.panelRadius
                outlineColor: Theme.gold
                outlineWidth: 5
                shadow: Theme.panelShadow
            }
            Accent { name: "TopAccent"; anchoredPosition: Qt.point(0, 325); sizeDelta: Qt.point(120, 5) }
            Node {
                name: "CompletedCheck"
                anchoredPosition: Qt.point(0, 245)
                sizeDelta: Qt.point(80, 68)
                Accent { name: "CheckShort"; color: "#6be0ab"; anchoredPosition: Qt.point(-17, -8); sizeDelta: Qt.point(33, 8); nodeRotation: -45 }
                Accent { name: "CheckLong"; color: "#6be0ab"; anchoredPosition: Qt.point(14, 1); sizeDelta: Qt.point(60, 8); nodeRotation: 45 }
            }
            PreparingLabel {
                name: "UI_TournamentPreparingTitle"
                text: "اكتمل العدد"
                pixelSize: 64
                bold: true
                color: Theme.goldPale
                anchoredPosition: Qt.point(0, 150)
                sizeDelta: Qt.point(860, 100)
            }
            PreparingLabel {
                name: "UI_TournamentPreparingText"
                text: "جاري تحضير الطاولات"
                pixelSize: 52
                color: Theme.ivory
                anchoredPosition: Qt.point(0, 40)
            }
            Accent { name: "Divider"; color: Theme.withAlpha(Theme.gold, 0.35); anchoredPosition: Qt.point(0, -42); sizeDelta: Qt.point(800, 2) }
            PreparingLabel {
                name: "WaitText"
                text: "يرجى الانتظار"
                pixelSize: 40
                color: Theme.textMuted
                anchoredPosition: Qt.point(0, -112)
                sizeDelta: Qt.point(860, 72)
            }
            Node {
                name: "LoadingTrack"
                anchoredPosition: Qt.point(0, -205)
                sizeDelta: Qt.point(560, 12)
                clip: true
                PictureItem { color: Theme.walnutDeep; radius: 6; outlineColor: Theme.withAlpha(Theme.gold, 0.4); outlineWidth: 1 }
                Accent { name: "LoadingSegment"; color: Theme.goldLight; sizeDelta: Qt.point(140, 12) }
            }
            PreparingLabel {
                name: "AutomaticEntryText"
                text: "سيتم نقلك إلى طاولتك تلقائياً"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                anchoredPosition: Qt.point(0, -290)
                sizeDelta: Qt.point(860, 68)
            }
        }
    }
}
