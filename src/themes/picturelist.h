// Every distinct picture of the program, once. Slots that show the same
// picture (the star on 95 slots, the running dog on 9, ...) name the same id.
//
// Columns: id, resource name, width and height in pixels, transparent
// background, kind. The resource name is the base name of the picture's
// source (art/scenes/<name>.scene) and of its embedded drawing
// (":/pictures/<name>.svg").
//
// Kind: Word (a word picture of a theme, or one of the pictures of the
// listening games), Icon (a button or window icon, square, drawn at every
// listed image size), Image (any other picture).
// clang-format off
#define TOBBELWERK_PICTURES(X) \
    /* familie */ \
    X(FamIk,          "fam_ik",          141, 204, false, Word) \
    X(FamBroer,       "fam_broer",        90, 258, false, Word) \
    X(FamZus,         "fam_zus",         108, 200, false, Word) \
    X(FamMama,        "fam_mama",        126, 200, false, Word) \
    X(FamPapa,        "fam_papa",        141, 200, false, Word) \
    X(FamOpaOma,      "fam_opa_oma",     320, 151, false, Word) \
    X(FamLief,        "fam_lief",        139, 200, false, Word) \
    X(FamHond,        "fam_hond",        264, 200, false, Word) \
    X(FamBoom,        "fam_boom",        169, 200, false, Word) \
    X(FamBloem,       "fam_bloem",       211, 200, false, Word) \
    X(FamKind,        "fam_kind",        205, 200, false, Word) \
    X(FamNieuwjaar,   "fam_nieuwjaar",   185, 200, false, Word) \
    X(FamZiek,        "fam_ziek",        290, 200, false, Word) \
    X(FamVriend,      "fam_vriend",      302, 174, false, Word) \
    X(FamKoffer,      "fam_koffer",      222, 200, false, Word) \
    X(FamKnuffel,     "fam_knuffel",     141, 200, false, Word) \
    X(FamFeest,       "fam_feest",       228, 200, false, Word) \
    X(FamReis,        "fam_reis",        289, 200, false, Word) \
    /* vakantie */ \
    X(VakAuto,        "vak_auto",        176, 122, false, Word) \
    X(VakHuis,        "vak_huis",        133, 166, false, Word) \
    X(VakZee,         "vak_zee",         195, 144, false, Word) \
    X(VakDoek,        "vak_doek",        198, 101, false, Word) \
    X(VakEmmer,       "vak_emmer",       165, 151, true,  Word) \
    X(VakIjs,         "vak_ijs",          58, 134, false, Word) \
    X(VakZand,        "vak_zand",        165, 123, false, Word) \
    X(VakBal,         "vak_bal",         137, 138, false, Word) \
    X(VakZon,         "vak_zon",         155, 122, false, Word) \
    X(VakKok,         "vak_kok",         132, 106, false, Word) \
    X(VakSchort,      "vak_schort",      145, 173, false, Word) \
    X(VakKano,        "vak_kano",        200, 129, false, Word) \
    X(VakRust,        "vak_rust",        142, 150, false, Word) \
    X(VakKamp,        "vak_kamp",         92, 161, false, Word) \
    X(VakBad,         "vak_bad",         156, 161, false, Word) \
    X(VakSamen,       "vak_samen",       181, 151, false, Word) \
    X(VakWarm,        "vak_warm",        120, 159, false, Word) \
    X(VakTent,        "vak_tent",        220, 113, false, Word) \
    X(VakVlieger,     "vak_vlieger",     131, 170, false, Word) \
    /* lente en water (entry 4 "kikker" shows the reward frog, Frog) */ \
    X(LenTulp,        "len_tulp",        250, 205, false, Word) \
    X(LenSlak,        "len_slak",        148,  79, true,  Word) \
    X(LenLam,         "len_lam",         148, 192, false, Word) \
    X(LenGras,        "len_gras",        200, 207, false, Word) \
    X(LenPlas,        "len_plas",        250, 194, false, Word) \
    X(LenWolk,        "len_wolk",        197, 200, false, Word) \
    X(LenZon,         "len_zon",         221, 200, false, Word) \
    X(LenKip,         "len_kip",         168, 214, false, Word) \
    X(LenHaan,        "len_haan",        168, 200, false, Word) \
    X(LenKuiken,      "len_kuiken",      222, 150, false, Word) \
    X(LenTak,         "len_tak",         319, 200, false, Word) \
    X(LenBlad,        "len_blad",        195, 276, false, Word) \
    X(LenVis,         "len_vis",         250, 249, false, Word) \
    X(LenMaan,        "len_maan",        123, 150, false, Word) \
    X(LenEend,        "len_eend",        250, 192, false, Word) \
    X(LenRiet,        "len_riet",        250, 194, false, Word) \
    X(LenSloot,       "len_sloot",       142, 200, false, Word) \
    X(LenBloesems,    "len_bloesems",    317, 200, false, Word) \
    /* Pasen */ \
    X(PasNarcis,      "pas_narcis",      254, 200, false, Word) \
    X(PasEzel,        "pas_ezel",        200, 206, false, Word) \
    X(PasPalm,        "pas_palm",        287, 200, false, Word) \
    X(PasHaan,        "pas_haan",        200, 273, false, Word) \
    X(PasKip,         "pas_kip",         254, 200, false, Word) \
    X(PasKuiken,      "pas_kuiken",      212, 200, false, Word) \
    X(PasDop,         "pas_dop",         103, 200, false, Word) \
    X(PasKaars,       "pas_kaars",       154, 200, false, Word) \
    X(PasWater,       "pas_water",       264, 200, false, Word) \
    X(PasKelk,        "pas_kelk",        305, 200, false, Word) \
    X(PasKruis,       "pas_kruis",       147, 200, false, Word) \
    X(PasJezus,       "pas_jezus",       199, 282, false, Word) \
    X(PasKlok,        "pas_klok",        264, 254, false, Word) \
    X(PasEi,          "pas_ei",          146, 200, false, Word) \
    X(PasHaas,        "pas_haas",        218, 200, false, Word) \
    X(PasTak,         "pas_tak",         200, 219, false, Word) \
    X(PasMand,        "pas_mand",        191, 200, false, Word) \
    X(PasZoek,        "pas_zoek",        228, 200, false, Word) \
    X(PasStrik,       "pas_strik",       170, 158, true,  Word) \
    /* tuin (entries 2 "stam" and 16 "kruin" share TuinBoom) */ \
    X(TuinTuin,       "tuin_tuin",       274, 200, false, Word) \
    X(TuinHaag,       "tuin_haag",       156, 163, false, Word) \
    X(TuinBoom,       "tuin_boom",       186, 237, false, Word) \
    X(TuinBij,        "tuin_bij",        119, 101, false, Word) \
    X(TuinBloem,      "tuin_bloem",      252, 168, false, Word) \
    X(TuinAardbei,    "tuin_aardbei",    304, 200, false, Word) \
    X(TuinGieter,     "tuin_gieter",     131, 121, false, Word) \
    X(TuinKuip,       "tuin_kuip",       124, 152, false, Word) \
    X(TuinHak,        "tuin_hak",        112, 120, false, Word) \
    X(TuinHark,       "tuin_hark",       115, 121, false, Word) \
    X(TuinAppel,      "tuin_appel",      168, 252, false, Word) \
    X(TuinDruif,      "tuin_druif",      180, 252, false, Word) \
    X(TuinRoos,       "tuin_roos",       165, 252, false, Word) \
    X(TuinSlang,      "tuin_slang",      148, 121, false, Word) \
    X(TuinVlinder,    "tuin_vlinder",    183, 134, false, Word) \
    X(TuinPlant,      "tuin_plant",      134, 160, false, Word) \
    X(TuinSchop,      "tuin_schop",       38, 121, false, Word) \
    X(TuinKraan,      "tuin_kraan",      118, 128, false, Word) \
    /* the listening games' own pictures, words of no theme: Rijmen and \
       Beginklank deal them beside the themes' pictures */ \
    X(LuisterBeer,    "luister_beer",    160, 160, false, Word) \
    X(LuisterBoek,    "luister_boek",    160, 160, false, Word) \
    X(LuisterBoot,    "luister_boot",    160, 160, false, Word) \
    X(LuisterBrood,   "luister_brood",   160, 160, false, Word) \
    X(LuisterKam,     "luister_kam",     160, 160, false, Word) \
    X(LuisterKei,     "luister_kei",     160, 160, false, Word) \
    X(LuisterMuis,    "luister_muis",    160, 160, false, Word) \
    X(LuisterNeus,    "luister_neus",    160, 160, false, Word) \
    X(LuisterPeer,    "luister_peer",    160, 160, false, Word) \
    X(LuisterPop,     "luister_pop",     160, 160, false, Word) \
    X(LuisterSok,     "luister_sok",     160, 160, false, Word) \
    X(LuisterTas,     "luister_tas",     160, 160, false, Word) \
    X(LuisterVeer,    "luister_veer",    160, 160, false, Word) \
    /* exercise screens, the same on all five */ \
    X(Star,           "star",             17,  15, true,  Image) \
    X(Pencil,         "icon_pencil",      32,  32, true,  Icon) \
    X(Butterfly,      "icon_butterfly",   32,  32, true,  Icon) \
    X(Question,       "icon_question",    32,  32, true,  Icon) \
    X(Stop,           "icon_stop",        32,  32, true,  Icon) \
    X(Rabbit,         "animal_rabbit",   155,  99, true,  Image) \
    X(Cat,            "animal_cat",      145,  79, true,  Image) \
    X(Horse,          "animal_horse",    135, 133, true,  Image) \
    X(Dog,            "animal_dog",       99, 125, true,  Image) \
    X(Goat,           "animal_goat",     132, 100, true,  Image) \
    X(Cow,            "animal_cow",      138, 101, true,  Image) \
    X(Mouse,          "animal_mouse",     90, 100, true,  Image) \
    X(Frog,           "animal_frog",     103, 101, true,  Image) \
    X(RunningDog,     "running_dog",      32,  28, true,  Image) \
    X(Triangle,       "triangle",         23,  15, false, Image) \
    /* shell screens */ \
    X(Wizard,         "icon_wizard",      32,  32, true,  Icon) \
    X(Logo,           "logo",            365, 234, true,  Image) \
    X(Shield,         "shield",          150, 180, false, Image) \
    X(SchoolEmblem,   "school_emblem",   109, 114, true,  Image) \
    X(Author,         "author",           32,  32, false, Image) \
    X(SunCloud,       "sun_cloud",       168, 174, true,  Image)
// clang-format on
