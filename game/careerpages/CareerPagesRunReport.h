// The career pages' lines of the program's run report, each when its page was opened: the
// information strip above the career pages ("Qel2 career information strip: player ..., team
// ... (shown|hidden), credits N, season S, date D MON, reputation R, completion C"), the
// hub's menu bar while the hub is open ("Qel2 career menu bar: focus I, confirm
// shown|hidden|none, panel event|research|negotiation|none[ (waiting)]: NAME TEXT[ (locked[,
// new])], ..."), the
// calendar's content and nav bar ("Qel2 career calendar: panel event|rally|both|none, month
// M, N days (lit ...; marked ...), K flag(s), S stage(s), confirm RESPONSE|none, skip
// shown|hidden", and the content's labels on view with their texts: "Qel2 career calendar
// labels: TXT_month TEXT, ..."), the pre-race and programme pages' contents ("Qel2 career
// pre-race page: ...", "Qel2 career programme page: ...", each followed by its content's
// labels on view with their texts: "Qel2 career pre-race labels: TXT_sponsor TEXT, ...",
// "Qel2 career programme labels: TXT_program TEXT, ..."), what
// the current objectives page showed ("Qel2 career objectives page: championship
// shown|none, rally ..., stage ...", and its labels on view with their texts: "Qel2 career
// objectives labels: TXT_rally TEXT, ..."), the amounts of the rewards page and its
// reputation bar ("Qel2 career rewards page: ...", its rows' labels on view: "Qel2 career
// rewards labels: MOV_reward/MOV_row01/TXT_desc TEXT, ..."), the prize on the prizes page ("Qel2 career prizes
// page: panel car|paint|contract|programme|staff|none, animation N, last, confirm, arrows
// blocked") with what its labels show ("Qel2 career prizes labels: TXT_subtitle TEXT, ...",
// the labels on view with their texts) and the sponsor selection page ("Qel2 career sponsor page: main list N at I,
// side list M at J, focus on the main switch|side switch|menu bar", with the highlighted
// sponsors' preview: "Qel2 career sponsor preview: main level L, first TEXT|none, second
// ...; side level K, stage ..."), the office page
// ("Qel2 career office page: levels PR NEG EFF overall N, staff slots ...") and the staff
// hiring page ("Qel2 career staff page: salary N (black|red), arrows ...") and the
// palmares ("Qel2 career palmares page: programme N, title shown|none, K result(s)"), the
// office's negotiation slots ("Qel2 career office negotiations: empty|locked|sponsor|event
// (week N of M), ...") and the negotiation pages ("Qel2 career sponsor|event negotiation page: N
// item(s), cursor I, focused locked|begun|negotiable, free slots K") and the mechanics
// hiring page ("Qel2 career mechanics page: salary N (black|red), arrows ...") and the
// championship team page ("Qel2 career team selection page: N team(s) shown, first NAME
// (locked|open[, used][, new]), reputation R %, respect S %, scroll LEFT RIGHT"), the
// team customisation page ("Qel2 career team page: name N, number K, plate P") and the
// character page ("Qel2 career character page: TITLE, name N S, nation X, icon_male|icon_female")
// and the car page ("Qel2 career car page: N car(s), focused I NAME, replay pending|done")
// and the last report page shown, as it was while open ("Qel2 career report: garage|office,
// N row(s), MOV_table/MOV_row00/TXT_name TEXT, MOV_table/MOV_row00/TXT_car CAR (icon
// ICON|none), ...").
#pragma once
#include <cstdio>

class CareerPagesRunReport {
public:
    static void Print(std::FILE* out);
};
