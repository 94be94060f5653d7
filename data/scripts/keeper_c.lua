-- Oskar keeps the third house. He would rather be sweeping than talking.

local talk = Conversation()
local start = talk:Create_Root("Oskar. I sweep this house. Somebody has to, with all of you tramping in and out.")
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("Still here?")

local sweeping = talk:Expand(start, "Can I help you sweep?",
    "No. You would only move the dust from one corner to the other. But thank you for asking, nobody ever does.")
talk:Add_LB(sweeping, "Let me ask something else.", back)

local news = talk:Expand(start, "Any news in the city?",
    "People shoot, people fall, people get up again. Same as every day. The floors suffer most.")
talk:Add_LB(news, "Let me ask something else.", back)

local farewell = talk:Expand(start, "I will leave you to it.", "Wipe your feet.")
talk:Add_LB(farewell, "Leave.", bye)

talk:Do_Conversation()
