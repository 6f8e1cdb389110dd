pragma Singleton
import QtQuick

// The look of every screen in one place: the coffee house's colours, the sizes that a phone held in
// one hand needs, in units of the 1080 by 2160 frame, and the three type faces.
QtObject {
    // Felt, walnut, gold and ivory.
    readonly property color felt: "#145038"
    readonly property color feltDark: "#0a2e1f"
    readonly property color walnut: "#4b2e1a"
    readonly property color walnutDark: "#2c1a0e"
    readonly property color walnutDeep: "#1f1209"
    readonly property color goldPale: "#f6dc8e"
    readonly property color goldLight: "#ecc973"
    readonly property color gold: "#c99a3b"
    readonly property color goldDark: "#8a631e"
    readonly property color goldEdge: "#5a3c10"
    readonly property color ivory: "#fbf6e9"
    readonly property color ivoryShade: "#e9dfc6"
    readonly property color red: "#c21f2c"
    readonly property color redDark: "#741e2c"
    readonly property color turn: "#ffe07a"

    // Inks.
    readonly property color ink: "#2b1a05"            // on gold
    readonly property color inkOnIvory: "#2c1a0e"
    readonly property color textLight: "#fbf6e9"      // on felt and walnut
    readonly property color textMuted: "#d9c9a3"      // secondary lines on walnut
    readonly property color negative: "#ff6b61"       // a loss on a dark ground
    readonly property color dim: "#b8000000"          // behind a dialog

    // Type faces: Arabic, Latin and digits, and the title.
    readonly property string arabicFont: "Noto Kufi Arabic"
    readonly property string latinFont: "Noto Sans"
    readonly property string titleFont: "Lemonada"

    // Text sizes. Read on a phone 7 cm wide, nothing is smaller than 30.
    readonly property int titleText: 150
    readonly property int headingText: 52
    readonly property int buttonText: 44
    readonly property int bodyText: 40
    readonly property int secondaryText: 32
    readonly property int smallestText: 30

    // Sizes of what is tapped, and of frames.
    readonly property int tapTarget: 120
    readonly property int buttonHeight: 136
    readonly property int fieldHeight: 124
    readonly property int buttonRadius: 34
    readonly property int fieldRadius: 22
    readonly property int panelRadius: 40
    readonly property int panelShadow: 24
    readonly property int titleBarHeight: 116
    readonly property int padding: 32

    // Pictures.
    readonly property string starLattice: "Look/StarLattice"
    readonly property string emblem: "Look/Emblem"
    readonly property string coin: "Look/Coin"
    readonly property string spinner: "Look/Spinner"
    readonly property string goldFace: "Look/GoldFace"
    readonly property string walnutFace: "Look/WalnutFace"
    readonly property string tableFelt: "TableBackgrounds/T1"
    readonly property string cardBack: "TarneebCards/StandardRoundedCards/cardBack"

    function card(suit, rank) {
        return "TarneebCards/StandardRoundedCards/" + suit + "/card" + suit + "_" + rank
    }
    function avatar(name) {
        return "Avatars/" + name
    }
    function withAlpha(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }
    // A negative number, as players write it or as the Arabic layout isolates it.
    function isNegative(text) {
        return /^[\s\u200f\u2066\u2068]*-\d/.test(text)
    }
}
