-- Tamsin keeps the fifth house, the hall, and looks after the wounded.

local talk = Conversation()
local start = talk:Create_Root("Welcome to the hall. I am Tamsin. Sit down if you are hurt. Most who come in here are.")
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("Can I help with anything else?")

local falling = talk:Expand(start, "What happens when I fall?",
    "You wake up again somewhere in the city with your health restored. It hurts your pride more than your body.")
local health = talk:Expand(falling, "Where do I see my health?",
    "The red bar at the bottom of your view. Every hit takes a piece of it; when it is gone, you fall.")
talk:Add_LB(health, "Let me ask something else.", back)
talk:Add_LB(falling, "Let me ask something else.", back)

local herbs = talk:Expand(start, "What are those herbs?",
    "Bitterleaf and sleepwort. Neither tastes good, both work. Do not touch the blue ones.")
talk:Add_LB(herbs, "Let me ask something else.", back)

local farewell = talk:Expand(start, "I am fine, thank you.", "Be careful. I would rather not see you back here too soon.")
talk:Add_LB(farewell, "Leave.", bye)

talk:Do_Conversation()
