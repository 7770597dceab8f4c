/*
 * Holds the one table of the character form's seventeen fields and answers two lookups on it. The
 * table is built on the first call to All() and kept for the rest of the program. Field::index()
 * finds a row's position by its address inside that table. Named() looks a row up by the name of
 * its combo box. Both lookups therefore need the Field they start from to be an element of All(),
 * not a copy.
 */
#include "catalog/Fields.h"

#include <QtGlobal>

#include <cstring>

namespace Fields {

// The array is a function-local static, so it is built once, on the first call, and C++11 makes
// that thread-safe; every later call returns the same object. References and pointers into it stay
// valid until the program ends. The three attire rows stand next to each other because JsonPlace
// requires an object's members to follow one another. Rendering and Negative offer "DEFAULT" as
// their first choice, which matches their Default fallback.
const std::array<Field, Count>& All()
{
    using L = PromptPlace::Line;
    using F = Fallback;
    // combo box, caption, preset member, {JSON object, key},
    // {prompt line, text before, text after}, fallback, choice list
    static const std::array<Field, Count> fields{{
        {"cmbStyle", "Preset or custom style", "style", {"", "style"},
         {L::First, "Style & Subject Core: **", "** style character portrait of a "}, F::Default,
         {"3D Pixar", "Anime cinematic", "Photorealistic", "Comic cel-shaded",
          "Watercolor illustration", "Oil painting realism", "Low-poly stylized", "Retro pixel art",
          "Noir dramatic lighting", "Vaporwave neon aesthetic", "Cyberpunk futuristic",
          "Fantasy concept art", "hyper-realistic", "cinematic", "Childrens Book",
          "Minimalist flat design", "Claymation stop-motion", "Surreal dreamlike"}},
        {"cmbRace", "Race", "race", {"", "race"},
         {L::First, "**", "**"}, F::Unspecified,
         {"Caucasian", "Asian", "Black", "Hispanic", "Mixed heritage", "Middle Eastern",
          "Indigenous", "Mediterranean", "Nordic", "African diaspora", "Alien", "Elf", "Orc",
          "Robot/Android"}},
        {"cmbGender", "Gender", "gender", {"", "gender"},
         {L::First, " **", "**"}, F::LeftOut,
         {"Male", "Female"}},
        {"cmbAge", "Age", "age", {"", "age"},
         {L::First, ", **", "**"}, F::LeftOut,
         {"Child", "Teen", "Adult", "Senior"}},
        {"cmbProfession", "Profession or character class", "profession", {"", "profession"},
         {L::First, ", **", "**"}, F::LeftOut,
         {"Doctor", "Teacher", "Police Officer", "Soldier", "Chef", "Athlete", "Artist", "Engineer",
          "Businessperson", "Hacker", "Space Marine", "Starship Pilot", "Android", "Cyborg",
          "Scientist (futuristic)", "Galactic Diplomat", "Bounty Hunter", "Mech Operator",
          "AI Researcher", "Time Traveler", "Warrior", "Mage", "Healer", "Rogue", "Paladin", "Bard",
          "Ranger", "Druid", "Necromancer", "Monk"}},
        {"cmbFace", "Face expression", "face", {"", "face"},
         {L::NewGroup, "Face expression: **", "**"}, F::Unspecified,
         {"Smiling softly", "Laughing", "Yawning widely", "Serene", "Focused", "Playful", "Angry",
          "Surprised"}},
        {"cmbHairStyle", "Hair style", "hairStyle", {"", "hairStyle"},
         {L::Next, "Hair style: **", "** style"}, F::Unspecified,
         {"Loose back-tied", "Ponytail", "Bob cut", "Short cropped", "Curly shoulder-length",
          "Braids", "Bun"}},
        {"cmbHairColor", "Hair color", "hairColor", {"", "hairColor"},
         {L::Next, "Hair color: highly detailed **", "** hair"}, F::Unspecified,
         {"Black", "Dark brown", "Caramel", "Blonde", "Auburn", "Silver", "Multicolored"}},
        {"cmbEyeColor", "Eye color", "eyeColor", {"", "eyeColor"},
         {L::Next, "Eye color: beautiful expressive **", "** eyes."}, F::Unspecified,
         {"Blue", "Green", "Brown", "Hazel", "Gray"}},
        {"cmbBodyPose", "Body pose", "bodyPose", {"", "bodyPose"},
         {L::NewGroup, "Body pose/activity: The character **", "**"}, F::Unspecified,
         {"Sitting", "Standing", "Walking", "Cross-legged yoga pose"}},
        {"cmbHandPose", "Hand pose", "handPose", {"", "handPose"},
         {L::Next, "Hand pose/activity: **", "**"}, F::Unspecified,
         {"Hands on knees", "Hands in lap", "Hands at sides", "Hand holding a cup/tea",
          "Hands in prayer"}},
        {"cmbAttireGeneral", "Base outfit", "attireGeneral", {"attire", "general"},
         {L::NewGroup, "Base Outfit: **", "**"}, F::Unspecified,
         {"Yoga dress", "Casual athleisure", "Formal suit", "Streetwear", "Armor", "Robes",
          "Uniform", "Swimwear", "Pajamas", "Business casual", "Fantasy costume", "Sci-fi outfit",
          "Traditional attire", "Winter coat", "Summer dress"}},
        {"cmbAttireHead", "Head outfit", "attireHead", {"attire", "head"},
         {L::Next, "Head Outfit: **", "**"}, F::Unspecified,
         {"None", "Sweat hairband", "Headscarf", "Beanie", "Hat", "Crown", "Helmet", "Hood",
          "Bandana", "Tiara"}},
        {"cmbFootwear", "Footwear", "footwear", {"attire", "footwear"},
         {L::Next, "Feet Outfit: Wearing **", "** on the feet"}, F::Unspecified,
         {"Socks", "Barefoot", "Sneakers", "Sandals", "Boots", "High heels", "Slippers",
          "Flip-flops", "Dress shoes", "Combat boots"}},
        {"cmbEnvironment", "Environment", "environment", {"", "environment"},
         {L::NewGroup, "Background/Scene/Environment: **", "**"}, F::Unspecified,
         {"Yoga class in a zen garden", "Studio with soft lighting", "Outdoor sunrise",
          "Minimal indoor set", "Forest clearing", "Beach sunset", "Mountain peak",
          "Futuristic cityscape", "Medieval castle hall", "Sci-fi spaceship interior",
          "Cozy living room", "Library", "Desert oasis", "Rainy street scene", "Festival crowd"}},
        {"cmbRendering", "Rendering", "rendering", {"", "rendering"},
         {L::NewGroup, "Color & Rendering: ", ""}, F::Default,
         {"DEFAULT", "High detail, global illumination", "Soft diffusion, filmic tone",
          "Subsurface emphasis, stylized", "Crisp hard shadows", "Dramatic lighting",
          "Metallic accents", "Matte finish", "Cartoon flat shading", "Pastel palette", "Neon glow",
          "Sepia tone", "HDR realism", "Stylized cel shading", "Toy-like gloss finish"}},
        {"cmbNegative", "Negative prompt", "negative", {"", "negative"},
         {L::NewGroup, "Negative Prompt: ", ""}, F::Default,
         {"DEFAULT", "No blur, no noise, no artifacts", "Avoid low-res", "Avoid overexposure",
          "No cloth wrinkles", "No human skin", "No natural lighting", "No blurry background",
          "No digital painting", "No soft textures"}},
    }};
    // Returning a reference to the one static array, not a copy, is what lets index() below work
    // out a row's position by pointer arithmetic.
    return fields;
}

qsizetype Field::index() const
{
    // Subtracts the address of the table's first element from this row's address. For example,
    // cmbAge is the fourth row, so its index is 3, and that is its slot in a Fields::Texts array.
    // A Field copied out of the table has no position here, so call this only through references
    // from All() or Named().
    return this - All().data();
}

// Compares names by content with strcmp, so a caller may pass any string that holds the name, not
// only the literal stored in the table.
const Field& Named(const char* comboName)
{
    // A linear walk over all seventeen rows; the combo box names in the table are distinct, so at
    // most one row can match.
    for (const Field& field : All()) {
        if (std::strcmp(field.comboName, comboName) == 0)
            return field;
    }
    // A name that is not in the table ends the program through qFatal, which does not return. That
    // is why no row has to be returned after the loop.
    qFatal("no field has the combo box %s", comboName);
}

} // namespace Fields
