-- Oskar keeps the third house. He would rather be sweeping than talking.

local talk = Conversation()
local start = talk:Create_Root("Oskar. I sweep. Somebody has to, with all of you tramping in and out.")
local bye = talk:Create_Bail("Wipe your feet.")
talk:Create_Loopback("Still here?")

local sweeping = talk:Expand(start, "Can I help you sweep?",
    "No. You would only move the dust from one corner to the other. But thank you for asking, nobody ever does.")
talk:Add_LB(sweeping, "Let me ask something else.", start)

local news = talk:Expand(start, "Any news in the city?",
    "People shoot, people fall, people get up again. Same as every day. The floors suffer most.")
talk:Add_LB(news, "Let me ask something else.", start)

talk:Add_LB(start, "I will leave you to it.", bye)

talk:Do_Conversation()
